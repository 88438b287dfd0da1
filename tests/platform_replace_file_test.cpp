// Replacing whole files: permissions, files the user may not write, the
// process's mask, and what a killed program leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tests/harness.h"
#include "tests/unprivileged.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// Permission bits including set-id and sticky. A file that cannot be examined gives 0, which
// matches none of the modes expected here.
mode_t mode_of(const fs::path& p) {
  struct stat s;
  return ::stat(p.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

// Names starting with a dot are included, so a temporary file left beside the target shows up.
// Sorting is needed because the directory's own order is unspecified.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<uint8_t> kOld = {1, 2, 3};
const std::vector<uint8_t> kNew = {4, 5, 6, 7};

TEST(ReplaceFile, AReplacedFileKeepsItsPermissionBits) {
  // With a usual mask of 022 a new file could not get 0664, as it would end up as 0644. The old
  // file's bits therefore have to be set explicitly on the replacement.
  for (mode_t mode : {0600, 0640, 0664, 0604}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    write_file(dir.path() / "A.mox", kOld);
    ::chmod((dir.path() / "A.mox").c_str(), mode);
    Files(dir.path()).write_whole("A.mox", kNew);
    EXPECT_EQ(read_file(dir.path() / "A.mox"), kNew);
    EXPECT_EQ(mode_of(dir.path() / "A.mox"), mode);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"A.mox"});
  }
}

// For example, mask 027 leaves 0666 & ~027 = 0640.
TEST(ReplaceFile, ANewFileGetsWhatTheMaskAllowsAndTheMaskStays) {
  for (mode_t mask : {022, 027, 077, 002}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const mode_t before = ::umask(mask);
    Files(dir.path()).write_whole("A.mox", kNew);
    // umask can only be read by setting it, so this one call both fetches the mask left by the
    // write and restores the test program's own. It comes before the checks so that later tests
    // run under the usual mask.
    const mode_t after = ::umask(before);
    EXPECT_EQ(after, mask);
    EXPECT_EQ(mode_of(dir.path() / "A.mox"), 0666 & ~mask);
  }
}

// As an ordinary user in a directory of the user's own: a tile the user made
// read-only is not replaced, and nothing else is left there.
TEST(ReplaceFile, AFileTheUserMayNotWriteStaysAsItWas) {
  // The directory belongs to the user, so the system would allow a rename over the tile whatever
  // the tile's own mode. The refusal has to come from looking at the file's permission.
  TempDir dir;
  ::chown(dir.path().c_str(), unprivileged_uid(), unprivileged_uid());
  const fs::path tile = dir.path() / "A.mox";
  write_file(tile, kOld);
  ::chown(tile.c_str(), unprivileged_uid(), unprivileged_uid());
  ::chmod(tile.c_str(), 0444);
  // The superuser may write a read-only file, so the attempt runs under an ordinary user's id. The
  // result comes back as text: empty for the expected failure, "skip:" when the test cannot be
  // carried out here.
  const std::string outcome = run_unprivileged([&]() -> std::string {
    try {
      Files(dir.path()).write_whole("A.mox", kNew);
      return "the read-only file was replaced";
    } catch (const FileError&) {
      return "";
    }
  });
  if (outcome.rfind("skip:", 0) == 0) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(read_file(tile), kOld);
  EXPECT_EQ(mode_of(tile), 0444u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"A.mox"});
}

// A leftover is recognised by its form: a dot, the name of a file the programs write, another dot
// and six letters or digits. The clipboard's own name starts with a dot, which gives two dots in
// the last example.
TEST(AbandonedReplacements, TheStartUpSweepRemovesOnlyOursWhoseLockIsFree) {
  TempDir dir;
  const std::vector<std::string> abandoned = {".STONE.mox.Ab3xY9", ".STONE.MOX.000000",
                                              ".moxidx.dat.qqqqqq", ".palettes.dat.Z9z9Z9",
                                              "..moxclip.a1B2c3"};
  const std::vector<std::string> others = {".STONE.mox.Ab3x",    // not six letters
                                           "STONE.mox.Ab3xY9",   // no leading dot
                                           ".notes.txt.Ab3xY9",  // not a file of ours
                                           ".mox.Ab3xY9",        // no tile name
                                           "STONE.mox",         ".hidden"};
  for (const auto& n : abandoned) write_file(dir.path() / n, kOld);
  for (const auto& n : others) write_file(dir.path() / n, kOld);
  // One that a running program is writing: its lock is held.
  const std::string busy = ".BUSY.mox.Wr1t3s";
  write_file(dir.path() / busy, kOld);
  // A flock lock belongs to this open descriptor, so the sweep meets it as a foreign lock even
  // within the same process. It lasts until the descriptor is closed.
  const int held = ::open((dir.path() / busy).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  remove_abandoned_replacements(dir.path());

  std::vector<std::string> want = others;
  want.push_back(busy);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names_in(dir.path()), want);
  ::close(held);
  // With the lock free, the same file now counts as abandoned, which shows that the lock and not
  // the name had protected it.
  remove_abandoned_replacements(dir.path());
  EXPECT_FALSE(fs::exists(dir.path() / busy));
}

}  // namespace
}  // namespace mox::test
