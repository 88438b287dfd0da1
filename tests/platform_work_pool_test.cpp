// A job over many items gives the same result on threads as on the
// caller's thread alone (the browser edition's way), and a failure of one
// item comes back to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "platform/file_batch.h"
#include "platform/work_pool.h"

namespace mox {
namespace {

TEST(WorkPool, EveryItemRunsOnceWithOrWithoutThreads) {
  for (const size_t threads : {size_t{0}, size_t{1}, size_t{5}}) {
    SCOPED_TRACE(threads);
    WorkPool pool(threads);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{1000}}) {
      std::vector<std::atomic<int>> runs(count);
      pool.run(count, [&](size_t k) { ++runs[k]; });
      for (size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << k;
    }
  }
}

TEST(WorkPool, AFailingItemIsRethrownAfterTheOthersRan) {
  for (const size_t threads : {size_t{0}, size_t{3}}) {
    WorkPool pool(threads);
    std::atomic<int> done{0};
    EXPECT_THROW(pool.run(100,
                          [&](size_t k) {
                            ++done;
                            if (k == 37) throw std::runtime_error("item 37");
                          }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 100);
    // The pool goes on working after a failure.
    std::atomic<int> again{0};
    pool.run(10, [&](size_t) { ++again; });
    EXPECT_EQ(again.load(), 10);
  }
}

TEST(FileBatch, ManyFilesMadeSideBySideAppearOnlyAtTheCommit) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("mox_add_many_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  std::vector<std::filesystem::path> targets;
  std::vector<std::vector<uint8_t>> contents;
  for (int k = 0; k < 300; ++k) {
    targets.push_back(dir / ("T" + std::to_string(k) + ".png"));
    contents.emplace_back(static_cast<size_t>(k + 1), static_cast<uint8_t>(k));
  }
  const auto bytes = [&](size_t k) { return contents[k]; };
  for (const size_t threads : {size_t{0}, size_t{4}}) {
    WorkPool pool(threads);
    FileBatch batch;
    batch.add_many(pool, targets, bytes);
    EXPECT_FALSE(std::filesystem::exists(targets[0]));
    batch.commit();
    for (size_t k = 0; k < targets.size(); ++k) {
      ASSERT_EQ(std::filesystem::file_size(targets[k]), contents[k].size()) << k;
    }
    for (const auto& t : targets) std::filesystem::remove(t);
  }
  // A directory in the way fails the batch, and nothing is left.
  std::filesystem::create_directory(targets[5]);
  {
    WorkPool pool(2);
    FileBatch batch;
    EXPECT_THROW(batch.add_many(pool, targets, bytes), std::runtime_error);
  }
  EXPECT_FALSE(std::filesystem::exists(targets[0]));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mox
