// The library's files compared, shown as text and merged three-way, on
// values; then the drivers and git setup's files as moxtool runs them.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "moxtool/git_setup.h"
#include "moxtool/library_diff.h"
#include "moxtool/library_files.h"
#include "moxtool/library_text.h"
#include "moxtool/three_way.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;
using tool::Colour6;

// Starts from a tile filled with one ground index and overwrites the listed pixels, so two tiles
// built here differ only where their lists do. A pixel's key is row * 40 + column, and the cast
// checks nothing, so keys must lie within the tile. If a key comes twice, the later value wins.
Tile tile_with(std::vector<std::pair<int, uint8_t>> pixels, uint8_t ground = 3) {
  Tile t;
  t.indexes.fill(ground);
  for (const auto& [k, v] : pixels) t.indexes[static_cast<size_t>(k)] = v;
  return t;
}

TEST(TileMerge, EachPixelThreeWay) {
  struct Case {
    const char* what;
    // For the clash the expected result is ours, 7: a conflict is flagged, but the merged tile
    // still holds a real value at that pixel.
    uint8_t base, ours, theirs, result;
    bool conflict;
  };
  const Case cases[] = {
      {"no side changed it", 3, 3, 3, 3, false},       {"ours changed it", 3, 7, 3, 7, false},
      {"theirs changed it", 3, 3, 8, 8, false},        {"both to the same", 3, 9, 9, 9, false},
      {"both to different colours", 3, 7, 8, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pixel 41 is row 1, column 1. All other pixels are the ground 3 in the three tiles, so the
    // conflict count can only come from this one.
    const tool::TileMerge m = tool::merge_tiles(
        tile_with({{41, c.base}}), tile_with({{41, c.ours}}), tile_with({{41, c.theirs}}));
    EXPECT_EQ(m.result, tile_with({{41, c.result}}));
    EXPECT_EQ(m.conflicts, c.conflict ? 1 : 0);
    EXPECT_EQ(m.conflict[41], c.conflict);
  }
}

TEST(TileMerge, WithoutABaseEveryDifferenceIsAConflict) {
  // Pixel 0 is 1 on both sides and agrees. Pixel 5 is 2 against the ground 3, and pixel 6 is 3
  // against 4. With no base to tell which side changed, both count as conflicts and ours is kept,
  // so pixel 6 stays 3.
  const tool::TileMerge m =
      tool::merge_tiles(std::nullopt, tile_with({{0, 1}, {5, 2}}), tile_with({{0, 1}, {6, 4}}));
  EXPECT_EQ(m.conflicts, 2);
  EXPECT_TRUE(m.conflict[5] && m.conflict[6] && !m.conflict[0]);
  EXPECT_EQ(m.result, tile_with({{0, 1}, {5, 2}}));
}

// A colour takes three consecutive bytes in the order r, g, b, so colour 5 fills bytes 15 to 17.
// Colours not listed stay 0 0 0 from the value initialisation.
Palette palette_with(std::vector<std::pair<int, Colour6>> colours) {
  Palette p{};
  for (const auto& [c, v] : colours) {
    p[static_cast<size_t>(c) * 3] = v.r;
    p[static_cast<size_t>(c) * 3 + 1] = v.g;
    p[static_cast<size_t>(c) * 3 + 2] = v.b;
  }
  return p;
}

TEST(PalettesMerge, EachColourThreeWayAndPalettesAddedOnEitherSideStay) {
  // Both base palettes are this one. In the first, ours changes colours 5 and 9 while theirs
  // changes only 6, so all three changes survive. In the second only theirs moves colour 5. The
  // third lies past the end of both base and theirs and is taken whole from ours.
  const Palette base = palette_with({{5, {1, 1, 1}}});
  const std::vector<Palette> ours = {palette_with({{5, {2, 2, 2}}, {9, {7, 7, 7}}}), base,
                                     palette_with({{0, {60, 0, 0}}})};
  const std::vector<Palette> theirs = {palette_with({{5, {1, 1, 1}}, {6, {3, 3, 3}}}),
                                       palette_with({{5, {4, 4, 4}}})};
  const tool::PalettesMerge m = tool::merge_palettes({base, base}, ours, theirs);
  ASSERT_EQ(m.result.size(), 3u);
  EXPECT_EQ(m.result[0], palette_with({{5, {2, 2, 2}}, {6, {3, 3, 3}}, {9, {7, 7, 7}}}));
  EXPECT_EQ(m.result[1], palette_with({{5, {4, 4, 4}}}));
  EXPECT_EQ(m.result[2], ours[2]);
  EXPECT_TRUE(m.conflicts.empty());

  // Both sides move colour 5 away from 1 1 1, to different values. The conflict counts palettes
  // from 1 but colours from 0, so the first palette is reported as 1, and the result keeps our
  // colour.
  const tool::PalettesMerge clash = tool::merge_palettes({base}, {palette_with({{5, {2, 2, 2}}})},
                                                         {palette_with({{5, {3, 3, 3}}})});
  ASSERT_EQ(clash.conflicts.size(), 1u);
  EXPECT_EQ(clash.conflicts[0].palette, 1);
  EXPECT_EQ(clash.conflicts[0].colour, 5);
  EXPECT_EQ(clash.result[0], palette_with({{5, {2, 2, 2}}}));
}

// Keeps the order it is given, so a test can pass unsorted records in and check the exact order
// that comes out.
std::vector<CatalogueRecord> records(std::vector<std::pair<std::string, int>> named) {
  std::vector<CatalogueRecord> r;
  for (const auto& [n, p] : named) r.push_back(format_record(n, p));
  return r;
}

TEST(CatalogueMerge, TheUnionByNameEachPaletteThreeWaySortedAsTheStartSorts) {
  // GRASS is 1, 5, 1 across base, ours and theirs, so our 5 wins. STONE is 2, 2, 6, so their 6
  // wins. ROCK and AB0 each come from one side alone. The expected order puts AB before the longer
  // AB0.
  const tool::CatalogueMerge m =
      tool::merge_catalogues(records({{"GRASS", 1}, {"STONE", 2}, {"AB", 1}}),
                             records({{"AB", 1}, {"GRASS", 5}, {"STONE", 2}, {"ROCK", 3}}),
                             records({{"AB0", 4}, {"AB", 1}, {"GRASS", 1}, {"STONE", 6}}));
  EXPECT_EQ(m.result, records({{"AB", 1}, {"AB0", 4}, {"GRASS", 5}, {"ROCK", 3}, {"STONE", 6}}));
  EXPECT_TRUE(m.conflicts.empty());

  // Both sides add the same name with different palettes and no base can settle it, so it is a
  // conflict that keeps our palette 2.
  const tool::CatalogueMerge clash =
      tool::merge_catalogues({}, records({{"NEW", 2}}), records({{"NEW", 3}}));
  ASSERT_EQ(clash.conflicts.size(), 1u);
  EXPECT_EQ(clash.conflicts[0].name, "NEW");
  EXPECT_EQ(clash.result, records({{"NEW", 2}}));
}

TEST(LibraryDiff, OneLineADifferenceInTheIssuesForms) {
  // The keys are pixels (3,4) and (20,11), column first. The text gives the count and the box that
  // spans the changes, not each pixel.
  EXPECT_EQ(tool::tile_differences("GRASS", tile_with({}),
                                   tile_with({{4 * 40 + 3, 1}, {11 * 40 + 20, 2}})),
            std::vector<std::string>{"GRASS: 2 pixels changed in (3,4)-(20,11)"});
  EXPECT_TRUE(tool::tile_differences("GRASS", tile_with({}), tile_with({})).empty());

  // The first palettes are equal and give no line. The second is called palette 2 because palettes
  // are counted from 1, and the extra one is reported as added although all its colours are zero.
  const std::vector<Palette> old_palettes = {Palette{}, palette_with({{5, {12, 40, 63}}})};
  const std::vector<Palette> new_palettes = {Palette{}, palette_with({{5, {12, 41, 63}}}),
                                             Palette{}};
  EXPECT_EQ(
      tool::palette_differences(old_palettes, new_palettes),
      (std::vector<std::string>{"palette 2: colour 5 12 40 63 -> 12 41 63", "palette 3: + added"}));

  EXPECT_EQ(
      tool::catalogue_differences(records({{"GRASS", 1}, {"OLD", 2}}),
                                  records({{"GRASS", 4}, {"ROCK", 3}})),
      (std::vector<std::string>{"catalogue: GRASS palette 1 -> 4", "catalogue: - OLD palette 2",
                                "catalogue: + ROCK palette 3"}));
  // A change of order alone still gets a line, so files whose bytes differ are not shown as equal.
  EXPECT_EQ(
      tool::catalogue_differences(records({{"A", 1}, {"B", 2}}), records({{"B", 2}, {"A", 1}})),
      std::vector<std::string>{"catalogue: the same records in another order"});
}

TEST(LibraryText, ATileIsFortyNumberedRowsOfFortyIndexes) {
  // The 200 goes to row 7, column 4, and the 12 to the last column of row 0, which checks both the
  // row split and the end of a row.
  const std::string text = tool::tile_text(tile_with({{7 * 40 + 4, 200}, {39, 12}}));
  std::vector<std::string> lines;
  // The split relies on a newline after every row, the last one included.
  for (size_t from = 0; from < text.size();) {
    const size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  ASSERT_EQ(lines.size(), 40u);
  // Row numbers are padded to two places and indexes to four, so columns line up for values from 0
  // to 255.
  std::string row7 = " 7:";
  for (int x = 0; x < 40; ++x) row7 += x == 4 ? " 200" : "   3";
  EXPECT_EQ(lines[7], row7);
  EXPECT_TRUE(lines[0].ends_with("   3  12")) << lines[0];
  EXPECT_TRUE(lines[39].starts_with("39:   3")) << lines[39];

  EXPECT_EQ(tool::catalogue_text(records({{"ROCK", 3}, {"A B", 12}})),
            "ROCK palette 3\nA B palette 12\n");
  const std::string colours = tool::palettes_text({palette_with({{5, {12, 40, 63}}})});
  EXPECT_NE(colours.find("palette 1 colour 5: 12 40 63\n"), std::string::npos);
  // One line for each of the 256 colours, with no heading or blank line between, so a text diff
  // points at single colours.
  EXPECT_EQ(std::count(colours.begin(), colours.end(), '\n'), 256);
}

TEST(GitSetupFiles, MissingLinesAreAddedOnceAndALaterOverrideCounts) {
  const std::vector<std::string> wanted = tool::attribute_lines();
  EXPECT_EQ(tool::missing_attributes(""), wanted);
  // The existing line has no newline at its end, so one must be put in before the wanted lines, or
  // the first of them would run into it.
  const std::string completed = tool::with_lines("*.png binary", wanted);
  EXPECT_EQ(completed.rfind("*.png binary\n", 0), 0u);
  EXPECT_TRUE(tool::missing_attributes(completed).empty());
  // A later line for the pattern undoes the drivers.
  EXPECT_EQ(tool::missing_attributes(completed + "*.mox -diff\n"),
            std::vector<std::string>{wanted[0]});
  // Blanks around an entry do not hide it: the indented .mox-versions/ counts as present, and only
  // the two absent entries are returned.
  EXPECT_EQ(tool::missing_ignores(".moxclip\n  .mox-versions/ \n"),
            (std::vector<std::string>{".mox-recovery/", ".moxidx.lock"}));
}

TEST(GitSetupFiles, TheDriversNameTheProgramAsOneShellWord) {
  // Within single quotes a shell takes everything literally, so the apostrophe needs the quote
  // closed, an escaped one added and the quote opened again. The space then stays inside the one
  // word.
  const std::vector<tool::GitSetting> s = tool::driver_settings("/opt/it's here/moxtool");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].key, "diff.mox.textconv");
  EXPECT_EQ(s[0].value, "'/opt/it'\\''s here/moxtool' show --text");
  EXPECT_EQ(s[2].value, "'/opt/it'\\''s here/moxtool' merge %O %A %B --path %P");
}

using MergeDriverTest = ToolTest;

// The driver as git runs it: the result in OURS, whole, and the status.
TEST_F(MergeDriverTest, WritesTheResultIntoOursAndTellsConflicts) {
  // The sides change different pixels of a common base, ours pixel 0 and theirs pixel 1, so the
  // merge is clean and holds both.
  write_bytes(here("base"), tile_file_bytes(solid_pixels(3)));
  Tile ours = solid_pixels(3), theirs = solid_pixels(3);
  ours.indexes[0] = 7;
  theirs.indexes[1] = 8;
  write_bytes(here("ours"), tile_file_bytes(ours));
  write_bytes(here("theirs"), tile_file_bytes(theirs));
  Ran r = run({"merge", "base", "ours", "theirs", "--path", "tiles/GRASS.mox"});
  EXPECT_EQ(r.status, 0) << r.err;
  Tile both = ours;
  both.indexes[1] = 8;
  EXPECT_EQ(read_bytes(here("ours")), tile_file_bytes(both));

  // Pixel 0 is now 3, 7, 9 and clashes, while pixel 1 still merges to 8. Our 7 is kept, which is
  // why the same expected tile serves again below.
  theirs.indexes[0] = 9;
  write_bytes(here("theirs"), tile_file_bytes(theirs));
  // The first merge wrote its result over this file, so our side has to be put back before the
  // second run.
  write_bytes(here("ours"), tile_file_bytes(ours));
  fs::create_directories(here("tiles"));
  r = run({"merge", "base", "ours", "theirs", "--path", "tiles/GRASS.mox"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("tiles/GRASS.mox: 1 pixel changed to different colours"), std::string::npos)
      << r.out;
  EXPECT_EQ(read_bytes(here("ours")), tile_file_bytes(both));
  EXPECT_TRUE(fs::exists(here("tiles/GRASS.conflict.png")));
}

TEST_F(MergeDriverTest, FilesItCannotTakeAreStatusTwoAndOursStays) {
  const Bytes good = tile_file_bytes(solid_pixels(3));
  write_bytes(here("base"), good);
  write_bytes(here("ours"), good);
  write_bytes(here("short"), Bytes(good.begin(), good.begin() + 100));
  fs::create_directories(here("adir"));
  // Covers a truncated tile, a directory and a missing file as input, a path that names no library
  // file, too few operands, and diff with inputs it cannot compare. Status 2 keeps these apart
  // from 1, which means conflicts for merge and differences for diff.
  const std::vector<std::vector<std::string>> runs = {
      {"merge", "base", "ours", "short", "--path", "A.mox"},
      {"merge", "base", "ours", "adir", "--path", "A.mox"},
      {"merge", "nothing", "ours", "base", "--path", "A.mox"},
      {"merge", "base", "ours", "base", "--path", "notes.txt"},
      {"merge", "base", "ours", "--path", "A.mox"},
      {"diff", "./base", "./short", "--as", "tile"},
      {"diff", "./base", "adir", "--as", "tile"},
      {"diff", "A", "palettes.dat"},
  };
  for (const auto& args : runs) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const Ran r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    // The file is not rewritten between runs, so this check after each one shows which command
    // touched it.
    EXPECT_EQ(read_bytes(here("ours")), good);
  }
  // A damaged tile in the history is told in its text: a failing textconv
  // would stop git log -p.
  EXPECT_EQ(run({"show", "adir/x.mox"}).status, 1);
  const Ran shown = run({"show", "./short", "--as", "tile", "--text"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out.rfind("# not a tile:", 0), 0u) << shown.out;
}

using DiffTest = ToolTest;

// A file whose name does not tell is of the kind the other's name tells;
// --as is for when neither does.
TEST_F(DiffTest, AFileWhoseNameDoesNotTellTakesTheOthersKind) {
  write_bytes(here("moxidx.dat"), catalogue_bytes({{"A", 1}, {"B", 2}}));
  write_bytes(here("old.dat"), catalogue_bytes({{"A", 1}}));
  write_bytes(here("other.dat"), catalogue_bytes({{"A", 1}}));
  add_tile("GRASS", solid_pixels(4), 3);
  // Has the same ground 4 as GRASS and differs only at pixel 0, hence the single changed pixel
  // expected below.
  write_bytes(here("grass.old"), tile_file_bytes(tile_with({{0, 9}}, 4)));
  const struct {
    std::vector<std::string> args;
    int status;
    const char* said;  // a part of the output, or of the message for 2
  } cases[] = {
      {{"diff", "old.dat", "moxidx.dat"}, 1, "catalogue: + B palette 2"},
      {{"diff", "moxidx.dat", "old.dat"}, 1, "catalogue: - B palette 2"},
      {{"diff", "grass.old", "GRASS"}, 1, "GRASS: 1 pixel changed"},
      {{"diff", "old.dat", "other.dat"}, 2, "--as"},
      {{"diff", "old.dat", "other.dat", "--as", "catalogue"}, 0, ""},
      {{"diff", "old.dat", "GRASS"}, 2, "old.dat: damaged"},  // read as the tile it is not
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // For status 2 the words must be on the error stream; otherwise either stream will do. An
    // empty string is found in any text, so that case checks the status alone.
    EXPECT_NE((c.status == 2 ? r.err : r.out + r.err).find(c.said), std::string::npos)
        << r.out << r.err;
  }
}

using GitSetupTest = ToolTest;

TEST_F(GitSetupTest, OutsideAGitWorkTreeItWritesNothing) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  // Whatever holds the temporary directory, git looks no higher.
  ::setenv("GIT_CEILING_DIRECTORIES", dir.parent_path().c_str(), 1);
  // The listing taken before the run is compared with one taken after it, so a stray file left by
  // the refused setup would show.
  const std::vector<std::string> before = files_in(dir);
  const Ran r = run({"git", "setup"});
  ::unsetenv("GIT_CEILING_DIRECTORIES");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not in a git work tree"), std::string::npos) << r.err;
  EXPECT_EQ(files_in(dir), before);
  // An unknown subcommand is a usage error with status 2, distinct from the 1 for a setup that was
  // understood but could not be done here.
  EXPECT_EQ(run({"git", "set-up"}).status, 2);
}

}  // namespace
}  // namespace mox::test
