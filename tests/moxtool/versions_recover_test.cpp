// moxtool versions and recover: a tile's kept versions listed and put
// back, and the unsaved tiles of an editor's recovery file written as
// catalogued tiles.

#include <filesystem>
#include <string>
#include <vector>

#include "formats/recovery_file.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

using VersionsTest = ToolTest;

// Twenty-five imports over one name: the newest 20 old tiles are kept, and
// each of them comes back byte for byte.
TEST_F(VersionsTest, TwentyFiveImportsKeepTwentyAndEachComesBackExactly) {
  // The tile files are read back after each import, because what a version must equal is the
  // file's bytes, not the picture that was imported.
  std::vector<Bytes> saved;  // saved[n - 1]: the tile import n wrote
  for (int n = 1; n <= 25; ++n) {
    const fs::path picture = here("p" + std::to_string(n) + ".png");
    const Tile px = pattern_pixels(n);
    // Each seed gives another grey picture, so that the imports can be told apart by what they
    // write.
    write_rgba_png(picture, 40, 40, [&](int x, int y) {
      const uint8_t v = px.at(x, y);
      return Rgba8{v, v, v, 255};
    });
    // From the second import on A.mox is already there, and --force lets the import replace it.
    ASSERT_EQ(run({"import", picture.string(), "A", "--force", "--palette", "1"}).status, 0);
    saved.push_back(read_bytes(at("A.mox")));
  }
  const Bytes newest = read_bytes(at("A.mox"));
  {
    Ran listed = run({"versions", "A"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The first import replaced nothing, so 25 imports make 24 old tiles, and the oldest four must
    // have gone. The listing is searched for number 20 and for the absence of 21.
    EXPECT_NE(listed.out.find(" 20  "), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find(" 21  "), std::string::npos) << listed.out;
  }
  const fs::path kept_dir = at(".mox-versions") / "A.mox";
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(kept_dir)) kept.push_back(e.path());
  // Sorting by path has to give oldest first, so the version files' names must sort by age; the
  // indexes below and now.back() depend on it.
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 20u);
  // Version k (1 is the newest) is what import 25 - k wrote.
  const fs::path copy = dir.parent_path() / "copy";
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE(k);
    // Version 1 is saved[23], from import 24, and version 20 is saved[4], from import 5. In the
    // sorted files the same two are kept[19] and kept[0].
    const Bytes want = saved[static_cast<size_t>(24 - k)];
    EXPECT_EQ(read_bytes(kept[static_cast<size_t>(20 - k)]), want);
    // A restore keeps the tile it replaces and so shifts the numbers. Every round therefore starts
    // from a new copy of the untouched directory.
    fs::remove_all(copy);
    fs::copy(dir, copy, fs::copy_options::recursive);
    // This -C comes after the one that run puts in front, so the test counts on the later one
    // taking effect.
    Ran r = run({"-C", copy.string(), "versions", "A", "--restore", std::to_string(k)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(copy / "A.mox"), want);
    // What the restore replaced is the newest version now.
    std::vector<fs::path> now;
    for (const auto& e : fs::directory_iterator(copy / ".mox-versions" / "A.mox"))
      now.push_back(e.path());
    std::sort(now.begin(), now.end());
    // Before the restore the copy's A.mox was import 25's tile, and that must now be the last in
    // age order.
    EXPECT_EQ(read_bytes(now.back()), newest);
  }
  fs::remove_all(copy);
}

TEST_F(VersionsTest, AnUnsheetWithForceKeepsEachTileItReplaces) {
  add_tile("A", pattern_pixels(1), 1);
  add_tile("B", pattern_pixels(2), 1);
  catalogue({{"A", 1}, {"B", 1}});
  ASSERT_EQ(run({"sheet", "-o", "s.png", "--tsx", "s.tsx"}).status, 0);
  // Both tiles drawn on since, so that the sheet's pixels replace them (a
  // tile that the sheet leaves as it is is not written at all).
  write_bytes(at("A.mox"), tile_file_bytes(pattern_pixels(3)));
  // Seeds 3 and 4 differ from the 1 and 2 on the sheet at every pixel, so cutting the sheet has to
  // rewrite both tiles.
  write_bytes(at("B.mox"), tile_file_bytes(pattern_pixels(4)));
  const Ran cut = run({"unsheet", "s.png", "--tsx", "s.tsx", "--force"});
  ASSERT_EQ(cut.status, 0) << cut.err;
  for (const char* name : {"A", "B"}) {
    SCOPED_TRACE(name);
    const Ran listed = run({"versions", name});
    // One replacement makes exactly one version: number 1 is listed and number 2 is not.
    EXPECT_NE(listed.out.find("  1  "), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("  2  "), std::string::npos) << listed.out;
  }
}

TEST_F(VersionsTest, APaletteImportWithForceKeepsTheOldColours) {
  const auto before = palette(3);
  // The picture of a palette here is a single colour line, enough to make palette 3 differ from
  // the default library.
  write_bytes(here("red.hex"), {'f', 'f', '0', '0', '0', '0', '\n'});
  ASSERT_EQ(run({"palette", "import", here("red.hex").string(), "3", "--force"}).status, 0);
  EXPECT_NE(palette(3), before);
  Ran listed = run({"versions", "--palette", "3"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("  1  "), std::string::npos) << listed.out;
  ASSERT_EQ(run({"versions", "--palette", "3", "--restore", "1"}).status, 0);
  // All 768 bytes must return, not just the colour that the import named.
  EXPECT_EQ(palette(3), before);
}

TEST_F(VersionsTest, MistakesAreSaid) {
  add_tile("A", pattern_pixels(1), 1);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // The statuses follow a pattern: an empty listing is 0, a request that can't be met is 1, and a
  // wrongly formed command line is 2.
  const Case cases[] = {
      {{"versions", "A"}, 0, "A.mox: no kept versions"},
      {{"versions", "A", "--restore", "1"}, 1, "A.mox: no kept versions"},
      {{"versions"}, 2, "versions needs one tile name"},
      {{"versions", "A.B"}, 2, ""},
      {{"recover"}, 0, "nothing to recover"},
      {{"recover", "7", "--as", "B"}, 1, "nothing to recover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Both streams are searched together, so the table doesn't fix which of them a message goes
    // to.
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

class RecoverTest : public ToolTest {
 protected:
  // The sample has one named slot and one without a name, since the listing shows them
  // differently. The fixed time keeps the order of files in the tests repeatable.
  Recovery left() const {
    Recovery r;
    r.program = "moxedit";
    r.written_at = 1'800'000'000;
    r.palette_number = 4;
    r.tiles = {{7, "FLOWER", pattern_pixels(7)}, {8, "", pattern_pixels(8)}};
    r.names[7] = "FLOWER";
    return r;
  }
  // Files with different names can lie side by side in the recovery folder; a second call with the
  // same name replaces the first one's file.
  void leave(const Recovery& r, const std::string& file = "moxedit-x") {
    fs::create_directories(at(kRecoveryFolder));
    write_bytes(at(kRecoveryFolder) / file, encode_recovery(r));
  }
};

TEST_F(RecoverTest, ListsWhatIsKeptAndWritesASlotAsACataloguedTile) {
  leave(left());
  Ran listed = run({"recover"});
  ASSERT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("1  moxedit, "), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("palette 4"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("slot 7  FLOWER"), std::string::npos) << listed.out;
  // The newline right after the number shows that a slot without a name is listed with nothing
  // behind it.
  EXPECT_NE(listed.out.find("slot 8\n"), std::string::npos) << listed.out;

  Ran r = run({"recover", "8", "--as", "grass2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The name was given as grass2, and the tile must be stored under its upper-case form.
  EXPECT_EQ(read_bytes(at("GRASS2.mox")), tile_file_bytes(pattern_pixels(8)));
  // No catalogue existed before, so the whole file must be this one record. Its palette 4 comes
  // from the recovery file, as the command named none.
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"GRASS2", 4}}));

  // Over a tile that is there only with --force, which keeps the old one.
  Ran again = run({"recover", "7", "--as", "GRASS2"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos);
  // Slot 7 can still be recovered after slot 8 was, so writing one slot out doesn't use up the
  // recovery file.
  ASSERT_EQ(run({"recover", "7", "--as", "GRASS2", "--force"}).status, 0);
  EXPECT_EQ(read_bytes(at("GRASS2.mox")), tile_file_bytes(pattern_pixels(7)));
  Ran versions = run({"versions", "GRASS2"});
  EXPECT_NE(versions.out.find("  1  "), std::string::npos) << versions.out;

  // Slot 5 isn't in the sample; asking for it must fail with a message instead of writing a tile.
  Ran empty = run({"recover", "5", "--as", "X"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("slot 5 holds nothing unsaved"), std::string::npos) << empty.err;

  ASSERT_EQ(run({"recover", "--discard"}).status, 0);
  EXPECT_NE(run({"recover"}).out.find("nothing to recover"), std::string::npos);
}

TEST_F(RecoverTest, TheNewestFileComesFirstAndTheKeptColoursGoBack) {
  Recovery older = left();
  // This file is 600 seconds older, yet its name sorts before moxsolo-newer, so a listing in name
  // order would number the two the wrong way round.
  older.written_at -= 600;
  older.tiles = {{2, "", pattern_pixels(2)}};
  leave(older, "moxedit-older");
  Recovery newer = left();
  newer.palette_unsaved = true;
  newer.palette.fill(5);
  leave(newer, "moxsolo-newer");
  // Slot 2 exists in the older file alone, so this works only if --from 2 means the second newest.
  ASSERT_EQ(run({"recover", "2", "--as", "OLD", "--from", "2"}).status, 0);
  EXPECT_EQ(read_bytes(at("OLD.mox")), tile_file_bytes(pattern_pixels(2)));
  // Without --from the colours come from the newest file and go to palette 4, the number stored in
  // it.
  ASSERT_EQ(run({"recover", "--palette"}).status, 0);
  std::array<uint8_t, 768> fives;
  fives.fill(5);
  EXPECT_EQ(palette(4), fives);
  // The listing must go on showing this note even after the colours were written back.
  EXPECT_NE(run({"recover"}).out.find("(its colours were not stored)"), std::string::npos);
}

}  // namespace
}  // namespace mox::test
