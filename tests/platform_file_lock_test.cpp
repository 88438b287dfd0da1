// Programs side by side take turns through lock files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

using Kind = FileLock::Kind;
// How long a lock waits for its turn before it gives up with FileError. Each refused lock below
// may cost this much time, so it is kept short.
constexpr std::chrono::milliseconds kShort{30};

// The locks are taken within one process and still exclude each other, so they belong to the
// single FileLock object and not to the process.
TEST(FileLock, ReadersShareAndAWriterWaitsForAll) {
  TempDir dir;
  const Files files(dir.path());
  {
    FileLock a(files, ".lock", Kind::Shared, kShort);
    FileLock b(files, ".lock", Kind::Shared, kShort);
    EXPECT_THROW(FileLock(files, ".lock", Kind::Exclusive, kShort), FileError);
  }
  {
    FileLock w(files, ".lock", Kind::Exclusive, kShort);
    EXPECT_THROW(FileLock(files, ".lock", Kind::Shared, kShort), FileError);
    EXPECT_THROW(FileLock(files, ".lock", Kind::Exclusive, kShort), FileError);
  }
  // Leaving the block released the writer's lock. The lock file itself stays behind for the next
  // user.
  EXPECT_NO_THROW(FileLock(files, ".lock", Kind::Exclusive, kShort));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / ".lock"));
}

TEST(FileLock, ALinkOrADirectoryUnderTheNameIsAFileError) {
  TempDir dir;
  const Files files(dir.path());
  std::filesystem::create_directory(dir.path() / ".dir");
  std::filesystem::create_symlink("elsewhere", dir.path() / ".link");
  EXPECT_THROW(FileLock(files, ".dir", Kind::Exclusive, kShort), FileError);
  EXPECT_THROW(FileLock(files, ".link", Kind::Exclusive, kShort), FileError);
  // Opening a dangling link for creation would make the file it points to, so the refusal must
  // come before that.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

}  // namespace
}  // namespace mox::test
