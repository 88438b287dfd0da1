// Kept versions: what a replacement keeps, how many, and the one rule for
// links (a file that is a link is written where it points, and the link
// stays).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "platform/files.h"
#include "platform/versions.h"
#include "tests/harness.h"
#include "tests/unprivileged.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// Sixteen equal bytes make each save recognisable by its number and give every version the size
// that the total bound test reckons with.
std::vector<uint8_t> bytes_of(int n) {
  return std::vector<uint8_t>(16, static_cast<uint8_t>(n));
}

// Gives 0 when the file can't be looked at.
ino_t inode_of(const fs::path& p) {
  struct stat s;
  return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

// Masks off the file type and leaves the permission and set-id bits; 0 also stands for a failed
// stat.
mode_t mode_of(const fs::path& p) {
  struct stat s;
  return ::stat(p.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

// Keeps the order of list_versions, which the tests expect to be newest first.
std::vector<std::vector<uint8_t>> kept_bytes(const fs::path& dir, const std::string& folder) {
  std::vector<std::vector<uint8_t>> all;
  for (const KeptVersion& v : list_versions(dir, folder)) all.push_back(read_file(v.file));
  return all;
}

TEST(Versions, TwentyFiveSavesKeepTheNewestTwentyNewestFirst) {
  TempDir dir;
  const Files files(dir.path());
  // The 25 saves replace 24 files. Saves 24 down to 5 remain as versions and saves 1 to 4 are
  // dropped.
  for (int n = 1; n <= 25; ++n) files.write_whole_keeping_version("A.mox", bytes_of(n));
  EXPECT_EQ(read_file(dir.path() / "A.mox"), bytes_of(25));
  const auto kept = kept_bytes(dir.path(), "A.mox");
  ASSERT_EQ(kept.size(), 20u);
  // The first save replaced nothing; the newest version is the 24th save.
  for (int k = 0; k < 20; ++k) EXPECT_EQ(kept[static_cast<size_t>(k)], bytes_of(24 - k)) << k;
}

TEST(Versions, TheOldFileIsKeptByALinkNotACopy) {
  TempDir dir;
  const Files files(dir.path());
  write_file(dir.path() / "A.mox", bytes_of(1));
  const ino_t old = inode_of(dir.path() / "A.mox");
  files.write_whole_keeping_version("A.mox", bytes_of(2));
  const auto kept = list_versions(dir.path(), "A.mox");
  ASSERT_EQ(kept.size(), 1u);
  // The same inode shows that the version is the old file itself under a second name. The live
  // file must then be a new inode: writing into the old one would change the kept version as well.
  EXPECT_EQ(inode_of(kept[0].file), old);
  EXPECT_NE(inode_of(dir.path() / "A.mox"), old);
  EXPECT_EQ(kept[0].file.parent_path(), dir.path() / ".mox-versions" / "A.mox");
}

TEST(Versions, TheTotalBoundDropsTheOldestOfAllFolders) {
  TempDir dir;
  // At most 20 versions in a folder, and 48 bytes over all folders together.
  const VersionLimits limits{20, 3 * 16};
  for (const char* name : {"A.mox", "B.mox", "A.mox", "C.mox", "B.mox"}) {
    write_file(dir.path() / name, bytes_of(name[0]));
    // With the order A, B, A, C, B the fourth call brings the total to 64 bytes and drops the
    // first A, and the fifth drops the first B. Dropping goes by age across folders, since no
    // folder comes near its own limit of 20.
    keep_version(dir.path(), name, name, TotalBound::Check, limits);
  }
  // Five versions of 16 bytes, three fit: the first A and the first B go.
  EXPECT_EQ(list_versions(dir.path(), "A.mox").size(), 1u);
  EXPECT_EQ(list_versions(dir.path(), "B.mox").size(), 1u);
  EXPECT_EQ(list_versions(dir.path(), "C.mox").size(), 1u);
}

TEST(Versions, APaletteRecordIsKeptBeforeItIsReplaced) {
  TempDir dir;
  const Files files(dir.path());
  write_file(dir.path() / "palettes.dat", test_palette_library(3));
  keep_palette_version(files, 2);
  // The library has three palettes. Asking for the ninth must neither throw nor leave a version
  // behind.
  keep_palette_version(files, 9);  // not in the library: nothing to keep
  const auto kept = kept_bytes(dir.path(), palette_version_folder(2));
  ASSERT_EQ(kept.size(), 1u);
  // The version holds the one record, not the whole library.
  EXPECT_EQ(kept[0], test_palette(2));
  EXPECT_TRUE(list_versions(dir.path(), palette_version_folder(9)).empty());
}

// As an ordinary user: a tile the user made read-only is neither replaced
// nor kept a second time.
TEST(Versions, AReplacementThatFailsLeavesNoVersion) {
  // The folder is handed to the ordinary user, so that files can be made in it and the refusal
  // comes from the tile's own read-only bits.
  TempDir dir;
  ::chown(dir.path().c_str(), unprivileged_uid(), unprivileged_uid());
  const fs::path tile = dir.path() / "A.mox";
  write_file(tile, bytes_of(1));
  ::chmod(tile.c_str(), 0444);
  // The work runs without root's rights because root isn't held back by permission bits. The
  // result comes back as text: empty for success, otherwise what went wrong.
  const std::string outcome = run_unprivileged([&]() -> std::string {
    try {
      Files(dir.path()).write_whole_keeping_version("A.mox", bytes_of(2));
      return "the read-only file was replaced";
    } catch (const FileError&) {
      // The version must be gone, or not made at all, by the time the error reaches the caller.
      return list_versions(dir.path(), "A.mox").empty() ? "" : "a version was left";
    }
  });
  // A result that starts with "skip:" means the check couldn't be run here, which is not a
  // failure.
  if (outcome.rfind("skip:", 0) == 0) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(read_file(tile), bytes_of(1));
}

// Each file the programs write, reached through a link: what it points to
// gets the new bytes and the link stays a link.
TEST(Links, EveryFileWrittenThroughALinkKeepsTheLink) {
  struct Case {
    const char* what;
    const char* name;
    void (*write)(const Files& files);
  };
  const Case cases[] = {
      {"a tile save", "A.mox",
       [](const Files& f) {
         Tile tile;
         // The old tile is a default one, so filling with 9 makes the saved bytes differ from it.
         tile.indexes.fill(9);
         write_tile(f, "A.mox", tile);
       }},
      {"a catalogue sort", "moxidx.dat", [](const Files& f) { sort_catalogue(f); }},
      {"a catalogue record", "moxidx.dat", [](const Files& f) { catalogue_add(f, "NEW", 4); }},
      {"a palette record", "palettes.dat",
       [](const Files& f) {
         // An all-zero palette takes the place of the first test palette, and the check below
         // needs the two to differ.
         std::array<uint8_t, kPaletteBytes> p{};
         write_palette_record(f, 1, p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    const fs::path real = dir.path() / "elsewhere" / "real";
    std::vector<uint8_t> old;
    if (std::string(c.name) == "moxidx.dat") {
      // Z stands before A on purpose: a catalogue already in order would come out of the sort
      // unchanged and fail the check for new bytes.
      old = {'Z', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0,
             'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 2, 0};
    } else if (std::string(c.name) == "palettes.dat") {
      old = test_palette_library(2);
    } else {
      const TileFileBytes file = encode_tile(Tile{});
      old.assign(file.begin(), file.end());
    }
    write_file(real, old);
    // A relative link is resolved from the folder it lies in, so this holds wherever the test was
    // started.
    fs::create_symlink("elsewhere/real", dir.path() / c.name);
    c.write(Files(dir.path()));
    EXPECT_TRUE(fs::is_symlink(dir.path() / c.name));
    // What changed is not compared here, just that the write reached the file behind the link.
    EXPECT_NE(read_file(real), old);
    EXPECT_EQ(fs::directory_iterator(dir.path() / "elsewhere") == fs::directory_iterator(), false);
    size_t files_there = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "elsewhere")) {
      ++files_there;
    }
    // The count is 1 for the target alone; a leftover temporary file would make it 2.
    EXPECT_EQ(files_there, 1u) << "a temporary file was left beside the link's target";
  }
}

TEST(Links, AVersionOfALinkedTileHoldsWhatTheLinkPointedTo) {
  TempDir dir;
  fs::create_directory(dir.path() / "elsewhere");
  write_file(dir.path() / "elsewhere" / "real", bytes_of(1));
  fs::create_symlink("elsewhere/real", dir.path() / "A.mox");
  Files(dir.path()).write_whole_keeping_version("A.mox", bytes_of(2));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "A.mox"));
  EXPECT_EQ(read_file(dir.path() / "elsewhere" / "real"), bytes_of(2));
  // The version is filed under the link's name in the link's folder, while its bytes are those of
  // the file that the link led to.
  EXPECT_EQ(kept_bytes(dir.path(), "A.mox"), std::vector<std::vector<uint8_t>>{bytes_of(1)});
}

TEST(Links, ALinkToAFileNotThereYetCreatesItWhereItPoints) {
  TempDir dir;
  fs::create_directory(dir.path() / "elsewhere");
  // The target doesn't exist yet, so this link dangles until the catalogue is written.
  fs::create_symlink("elsewhere/cat.dat", dir.path() / "moxidx.dat");
  catalogue_add(Files(dir.path()), "NEW", 4);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "moxidx.dat"));
  // The new catalogue is a single record: the name padded to eight bytes, then palette 4 with the
  // low byte first.
  EXPECT_EQ(read_file(dir.path() / "elsewhere" / "cat.dat"),
            (std::vector<uint8_t>{'N', 'E', 'W', ' ', ' ', ' ', ' ', ' ', 4, 0}));
}

TEST(Links, ALoopOfLinksIsAFailureAndStays) {
  TempDir dir;
  // A leads to B and B back to A, so there is no file at the end to write. The write must end in
  // an error and must not put a plain file in the link's place.
  fs::create_symlink("B.mox", dir.path() / "A.mox");
  fs::create_symlink("A.mox", dir.path() / "B.mox");
  EXPECT_THROW(Files(dir.path()).write_whole("A.mox", bytes_of(1)), FileError);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "A.mox"));
}

// The start-up's new catalogue takes the old one's place by the same rules:
// its permission bits, its link.
TEST(Links, TheRebuiltCatalogueKeepsThePermissionBitsAndTheLink) {
  TempDir dir;
  const Files files(dir.path());
  write_file(dir.path() / "real.dat", {'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0});
  ::chmod((dir.path() / "real.dat").c_str(), 0640);
  fs::create_symlink("real.dat", dir.path() / "moxidx.dat");
  const std::vector<uint8_t> rebuilt = {'B', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 2, 0};
  files.write_fresh("newidx.dat", rebuilt);
  // A plain rename would put the new file where the link is and bring its own permission bits.
  // This one has to replace real.dat behind the link and give the new file the old 0640.
  files.rename("newidx.dat", "moxidx.dat");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "moxidx.dat"));
  EXPECT_EQ(read_file(dir.path() / "real.dat"), rebuilt);
  EXPECT_EQ(mode_of(dir.path() / "real.dat"), 0640u);
  // The new catalogue has moved, not been copied, so its first name is gone.
  EXPECT_FALSE(fs::exists(dir.path() / "newidx.dat"));
}

// As an ordinary user: a catalogue the user made read-only is not replaced
// by the start-up's new one, which stays where it was written.
TEST(Links, ACatalogueTheUserMayNotWriteIsNotReplaced) {
  // The user may write in the folder, and there a plain rename would succeed over a read-only
  // file. The refusal therefore has to come from a check of the catalogue itself.
  TempDir dir;
  ::chown(dir.path().c_str(), unprivileged_uid(), unprivileged_uid());
  const fs::path catalogue = dir.path() / "moxidx.dat";
  write_file(catalogue, bytes_of(1));
  ::chmod(catalogue.c_str(), 0444);
  const std::string outcome = run_unprivileged([&]() -> std::string {
    const Files files(dir.path());
    // This stands outside the try, so that a failure to write the new file isn't taken for the
    // expected refusal.
    files.write_fresh("newidx.dat", bytes_of(2));
    try {
      files.rename("newidx.dat", "moxidx.dat");
      return "the read-only catalogue was replaced";
    } catch (const FileError&) {
      return "";
    }
  });
  if (outcome.rfind("skip:", 0) == 0) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(read_file(catalogue), bytes_of(1));
  // The read-only bits must survive too; a refused replacement may not loosen them on the way.
  EXPECT_EQ(mode_of(catalogue), 0444u);
}

}  // namespace
}  // namespace mox::test
