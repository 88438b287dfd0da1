#pragma once

// The inputs that the regression tests of a fuzz harness replay: the seeds
// under fuzz/corpus of each harness named (a harness may start from the
// seeds of another reading the same format) and every input that ever broke
// the first, under tests/data/fuzz/NAME, in name order
// (tests/fuzz_replay_test.cpp replays them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace mox::test {

inline std::vector<std::filesystem::path> fuzz_inputs(
    std::initializer_list<std::string> harnesses) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(__FILE__).parent_path().parent_path();
  std::vector<fs::path> dirs;
  for (const std::string& h : harnesses) dirs.push_back(source / "fuzz" / "corpus" / h);
  dirs.push_back(source / "tests" / "data" / "fuzz" / *harnesses.begin());
  std::vector<fs::path> found;
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Runs `run` on the bytes of each of those inputs.
template <typename Run>
void replay_fuzz_inputs(std::initializer_list<std::string> harnesses, Run run) {
  const std::vector<std::filesystem::path> files = fuzz_inputs(harnesses);
  ASSERT_FALSE(files.empty()) << "no inputs for " << *harnesses.begin();
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    run(std::span<const uint8_t>(bytes));
  }
}

}  // namespace mox::test
