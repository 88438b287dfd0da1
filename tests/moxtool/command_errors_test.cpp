// Each command's failures: the status, a one-line message naming the file
// or the reason, and nothing written.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

// One row of the table: `what` labels a failure, `args` go to the tool as typed, and `message` is
// looked for anywhere in the error output. Rows that expect status 0 leave `message` empty, as it
// is not looked at for them.
struct ErrorCase {
  const char* what;
  std::vector<std::string> args;
  // 2 as for an unknown option, 1 as for a missing file, 0 for the two rows that must succeed.
  int status;
  const char* message;  // a part of the message
};

// Every test starts from one good tile, BRICK, beside tiles that each fail in a way of their own:
// damaged, missing, uncatalogued, of a palette number out of range, or a loop of links.
class CommandErrors : public ToolTest {
 protected:
  void SetUp() override {
    // This comes first because it also makes the catalogue that is read back and extended below.
    add_tile("BRICK", pattern_pixels(), 3);
    // Damaged tile files, each listed.
    write_bytes(at("SHORT.mox"), damaged_tile_file(pattern_pixels(), TileDecode::TooShort));
    write_bytes(at("BIG.mox"), damaged_tile_file(pattern_pixels(), TileDecode::Oversized));
    write_bytes(at("HALF.mox"), damaged_tile_file(pattern_pixels(), TileDecode::NotATile));
    write_bytes(at("LOOSE.mox"), tile_file_bytes(pattern_pixels()));  // not catalogued
    // The bad records are appended as raw bytes, since their files are damaged, absent or not yet
    // written. GONE never gets a file, and the 300 of ODD lies outside the palettes 1 to 100.
    Bytes cat = read_bytes(at("moxidx.dat"));
    // catalogue_bytes gives one flat run of bytes, so `r` is a single byte and not a record.
    for (const auto& r : catalogue_bytes(
             {{"SHORT", 1}, {"BIG", 1}, {"HALF", 1}, {"GONE", 1}, {"ODD", 300}, {"LOOP", 1}})) {
      cat.push_back(r);
    }
    write_bytes(at("moxidx.dat"), cat);
    // The file of ODD is a good one, so that only its palette number can be refused.
    write_bytes(at("ODD.mox"), tile_file_bytes(pattern_pixels()));
    // A loop of two links.
    std::filesystem::create_symlink("LOOPB.mox", at("LOOP.mox"));
    // The targets are bare names, resolved in the links' own directory, so opening either link
    // goes round without reaching a file. Only LOOP is catalogued; LOOPB serves the cases of a
    // tile that is not.
    std::filesystem::create_symlink("LOOP.mox", at("LOOPB.mox"));
    // An empty file, for the cases that expect "not a PNG". It also shows an order of checks:
    // importing it over BRICK must ask for --force before complaining about the picture.
    write_bytes(here("wide.png"), {});
  }
};

TEST_F(CommandErrors, GiveTheirStatusAndMessageAndWriteNothing) {
  // The directory serves twice: as the output of an export, which is allowed, and as the picture
  // of an import, which is not.
  std::filesystem::create_directory(here("taken"));
  // Palette files whose content is not what their names say, or of no
  // kind known.
  const Bytes hex = {'f', 'f', '0', '0', '0', '0', '\n'};
  write_bytes(here("hex.gif"), hex);
  write_bytes(here("hex.gpl"), hex);
  write_bytes(here("hex.act"), hex);
  write_bytes(here("hex"), hex);
  write_bytes(here("ok.hex"), hex);
  // The size would suit 16 by 16 swatches, but the PNG is truecolour, so --table finds no colour
  // table to take.
  write_rgba_png(here("true.png"), 16, 16, [](int x, int y) {
    return Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
  });
  // A 1 by 1 picture, with neither a global colour table nor its own.
  const Bytes no_table = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0,    0, 0x2C, 0,  0,
                          0,   0,   0,   0,   1,   0,   1, 0, 0, 2, 2, 0x4C, 1, 0,    ';'};
  write_bytes(here("bare.gif"), no_table);
  // The rows run in order in the same directories. A message that ends in a line break also pins
  // down that nothing follows it on the line, and "--zzz\nTry" that no suggestion comes between.
  const ErrorCase cases[] = {
      {"no command", {}, 2, "no command"},
      {"unknown command", {"paint"}, 2, "unknown command 'paint'"},
      {"unknown option", {"list", "--colour"}, 2, "unknown option --colour"},
      {"option without value", {"export", "BRICK", "--scale"}, 2, "--scale needs a value"},
      {"missing working directory", {"-C", "nowhere", "list"}, 1, "no such working directory"},
      {"bad tile name", {"export", "A.B"}, 2, "'A.B' is not a tile name"},
      {"name too long", {"export", "ABCDEFGHI"}, 2, "is not a tile name"},
      {"unknown tile", {"export", "NOPE"}, 1, "NOPE: no such tile"},
      {"tile file missing", {"export", "GONE"}, 1, "GONE.mox: missing"},
      {"a loop of links", {"export", "LOOP"}, 1, "LOOP.mox: a loop of links\n"},
      {"a loop of links taken in", {"add", "LOOPB"}, 1, "LOOPB.mox: a loop of links\n"},
      {"a loop of links uncatalogued",
       {"export", "LOOPB", "--palette", "1"},
       1,
       "LOOPB.mox: a loop of links\n"},
      {"too short", {"export", "SHORT"}, 1, "SHORT.mox: damaged: too short"},
      {"oversized length word", {"export", "BIG"}, 1, "BIG.mox: damaged: oversized length word"},
      {"not 39 by 39", {"export", "HALF"}, 1, "HALF.mox: damaged: header not 39 by 39"},
      {"one bad tile of several", {"export", "BRICK", "SHORT", "-o", "out"}, 1, "SHORT.mox"},
      {"not catalogued", {"export", "LOOSE"}, 1, "give it with --palette N"},
      {"catalogued palette out of range", {"export", "ODD"}, 1, "palette 300"},
      {"palette 0", {"export", "BRICK", "--palette", "0"}, 2, "from 1 to 100"},
      {"palette 101", {"export", "BRICK", "--palette", "101"}, 2, "from 1 to 100"},
      {"scale 0", {"export", "BRICK", "--scale", "0"}, 2, "--scale"},
      {"repeat 2y3", {"export", "BRICK", "--repeat", "2y3"}, 2, "--repeat"},
      {"unwritable output", {"export", "BRICK", "-o", "no/such/dir/b.png"}, 1, "b.png"},
      {"output over a directory", {"export", "BRICK", "-o", "taken"}, 0, ""},
      {"sheet without -o", {"sheet"}, 2, "sheet needs -o"},
      {"sheet of a damaged tile: its place blank",
       {"sheet", "BRICK", "HALF", "-o", "s.png"},
       0,
       ""},
      {"sheet too wide",
       {"sheet", "BRICK", "-o", "s.png", "--margin", "1000", "--spacing", "1000", "--columns",
        "1000"},
       1,
       "65535"},
      {"import without name", {"import", "a.png"}, 2, "a picture and a tile name"},
      {"import of a missing picture", {"import", "nothere.png", "NEW"}, 1, "nothere.png"},
      {"import of no PNG", {"import", "wide.png", "NEW"}, 1, "not a PNG"},
      {"import of a directory", {"import", "taken", "NEW"}, 1, "taken: cannot open: not a regular"},
      {"import over a tile", {"import", "wide.png", "BRICK"}, 1, "--force replaces it"},
      {"unsheet without names", {"unsheet", "wide.png"}, 2, "--tsx FILE.tsx or --names"},
      {"unsheet with both", {"unsheet", "wide.png", "--tsx", "a", "--names", "A"}, 2, "either"},
      {"unsheet empty name", {"unsheet", "wide.png", "--names", "A,,B"}, 2, "empty name"},
      {"unsheet columns 0",
       {"unsheet", "wide.png", "--names", "A", "--columns", "0"},
       2,
       "--columns"},
      {"unsheet of no PNG", {"unsheet", "wide.png", "--names", "A"}, 1, "not a PNG"},
      {"palette without verb", {"palette"}, 2, "export or import"},
      {"palette 101", {"palette", "export", "101", "-o", "p.gpl"}, 2, "from 1 to 100"},
      {"palette x", {"palette", "export", "x", "-o", "p.gpl"}, 2, "from 1 to 100"},
      {"palette unknown format", {"palette", "export", "1", "-o", "p.act"}, 2, ".gpl, .pal"},
      {"palette import 0", {"palette", "import", "p.gpl", "0"}, 2, "from 1 to 100"},
      {"palette import over a palette", {"palette", "import", "wide.png", "1"}, 1, "--force"},
      {"palette import of nothing",
       {"palette", "import", "none.gpl", "100", "--force"},
       1,
       "none.gpl"},
      {"palette import of a GIF that is none",
       {"palette", "import", "hex.gif", "100", "--force"},
       1,
       "hex.gif: not a GIF picture"},
      {"palette import of a .gpl that is none",
       {"palette", "import", "hex.gpl", "100", "--force"},
       1,
       "hex.gpl: not a GIMP palette"},
      {"palette import of an unknown kind",
       {"palette", "import", "hex.act", "100", "--force"},
       1,
       "hex.act: not a palette file of a known kind: a GIMP palette (.gpl), a JASC-PAL file "
       "(.pal), hex colours (.hex), a swatch picture (.png) or a GIF's colour table (.gif)"},
      {"palette import without an extension",
       {"palette", "import", "hex", "100", "--force"},
       1,
       "of a known kind"},
      {"palette import of a GIF without a colour table",
       {"palette", "import", "bare.gif", "100", "--force"},
       1,
       "bare.gif: neither the GIF nor its first picture has a colour table"},
      {"palette import --table of a truecolour PNG",
       {"palette", "import", "true.png", "100", "--force", "--table"},
       1,
       "true.png: --table takes an indexed PNG's colour table, and this PNG has none"},
      {"palette import --table of hex text",
       {"palette", "import", "ok.hex", "100", "--force", "--table"},
       1,
       "ok.hex: --table takes the colour table of an indexed PNG"},
      {"an option one letter out",
       {"sheet", "--colums", "4", "-o", "s.png"},
       2,
       "unknown option --colums (did you mean --columns?)\n"},
      {"an option with its value attached",
       {"sheet", "--colums=4", "-o", "s.png"},
       2,
       "unknown option --colums=4 (did you mean --columns?)\n"},
      {"an option before the command", {"--verison", "list"}, 2, "(did you mean --version?)"},
      {"an option far from every one", {"sheet", "--zzz", "-o", "s.png"}, 2, "--zzz\nTry"},
      {"animate two names", {"animate", "BRICK", "BIG"}, 2, "one tile name"},
      {"animate delay 751", {"animate", "BRICK", "--delay", "751"}, 2, "--delay"},
      {"animate too wide", {"animate", "BRICK", "--scale", "64", "--repeat", "64"}, 2, "65535"},
      {"animate damaged", {"animate", "SHORT"}, 1, "SHORT.mox: damaged"},
  };
  // Taken once for all rows: a file added to the working directory by any row, even one that
  // succeeds, shows up at the next failing row.
  const auto work_before = files_in(dir);
  // A listing compares names, so a palettes.dat rewritten in place would not show in it. The rows
  // that import with --force could do just that, hence the comparison of its bytes at the end.
  const Bytes library = read_bytes(at("palettes.dat"));
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each row, because the rows that succeed leave their pictures here.
    const auto start_before = files_in(start);
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Success may write files and needs no message, so only the status is checked.
    if (c.status == 0) continue;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The prefix has to be the very beginning of the error output, so nothing may be printed ahead
    // of it.
    EXPECT_TRUE(r.err.starts_with("moxtool: ")) << r.err;
    EXPECT_EQ(files_in(start), start_before);
    EXPECT_EQ(files_in(dir), work_before);
  }
  EXPECT_EQ(read_bytes(at("palettes.dat")), library);
}

TEST_F(CommandErrors, EveryDamagedTileFileIsRefusedWithItsReason) {
  for (const DamagedTile& d : damaged_tile_files(pattern_pixels(7))) {
    SCOPED_TRACE(d.what);
    // SHORT is catalogued in palette 1, so each damaged file written over it is refused for its
    // content and not for a missing record.
    write_bytes(at("SHORT.mox"), d.file);
    const Ran r = run({"export", "SHORT", "-o", "s.png"});
    EXPECT_EQ(r.status, 1);
    // The expected reason comes from describe() on the row's own decoding result, so the wording
    // is not repeated here.
    EXPECT_NE(r.err.find("SHORT.mox: " + describe(d.decodes_as)), std::string::npos) << r.err;
    // The output name is the same for each damaged file; once written, it would fail the rounds
    // after it too.
    EXPECT_FALSE(std::filesystem::exists(here("s.png")));
  }
}

// Where a tile's state is shown rather than refused, a loop of links is
// called one too.
TEST_F(CommandErrors, ALoopOfLinksIsCalledOneWhereItIsShown) {
  const Ran listed = run({"list"});
  // The row is matched with its column spacing and palette number, so a change to the layout of
  // the list shows here as well.
  EXPECT_NE(listed.out.find("LOOP        1  a loop of links\n"), std::string::npos) << listed.out;
  const Ran sheet = run({"sheet", "BRICK", "LOOP", "-o", "s.png"});
  // A sheet goes on without the tile: the status stays 0 and the note is looked for in the normal
  // output, not among the errors.
  EXPECT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_NE(sheet.out.find("LOOP.mox: a loop of links; its place is left blank"), std::string::npos)
      << sheet.out;
}

TEST_F(CommandErrors, CommandsThatNeedTheCatalogueSaySoWithoutIt) {
  // The palette library and the tile files stay, so the absent catalogue is the one thing that can
  // be reported.
  std::filesystem::remove(at("moxidx.dat"));
  for (const auto& args : std::vector<std::vector<std::string>>{{"sheet", "-o", "s.png"}}) {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("moxidx.dat: no catalogue"), std::string::npos) << r.err;
  }
}

TEST_F(CommandErrors, WithoutThePaletteLibraryNothingIsDrawn) {
  std::filesystem::remove(at("palettes.dat"));
  const Ran r = run({"export", "BRICK"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("palettes.dat"), std::string::npos) << r.err;
  // Without -o the picture would be named after the tile and land in the directory the tool was
  // started from.
  EXPECT_FALSE(std::filesystem::exists(here("BRICK.png")));
  EXPECT_FALSE(std::filesystem::exists(at("palettes.dat"))) << "not made empty by a read";
}

TEST_F(CommandErrors, AnUnknownCommandGetsTheNearestNameAndTheList) {
  // The first four are a letter or two from a command: "shet" lacks one letter, "exprot" has two
  // swapped. The last two must get no suggestion at all.
  const struct {
    const char* typed;
    const char* suggestion;  // nullptr: none
  } cases[] = {
      {"shet", "did you mean sheet?"},
      {"exprot", "did you mean export?"},
      {"ls", "did you mean list?"},
      {"palete", "did you mean palette?"},
      {"paint", nullptr},
      {"x", nullptr},
  };
  for (const auto& c : cases) {
    const Ran r = run({c.typed});
    EXPECT_EQ(r.status, 2) << c.typed;
    EXPECT_TRUE(r.out.empty()) << c.typed;
    if (c.suggestion) {
      EXPECT_NE(r.err.find(c.suggestion), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find("did you mean"), std::string::npos) << r.err;
    }
    for (const char* command : {"list", "export", "sheet", "import", "unsheet", "palette"}) {
      // The line break, the indent and the space after the name match a row of the list, so a name
      // that occurs only in the suggestion does not count.
      EXPECT_NE(r.err.find(std::string("\n  ") + command + " "), std::string::npos)
          << c.typed << " lists " << command;
    }
  }
}

TEST_F(CommandErrors, HelpAndVersionSucceedForEveryCommand) {
  const Ran usage = run({"--help"});
  // The commands are read from the help itself, so a command added there is tested without a
  // change here.
  const std::vector<std::string> commands = listed_commands(usage.out);
  // Without this floor, a help text from which no command could be read would leave the loop below
  // with almost nothing to check.
  ASSERT_GE(commands.size(), 16u) << usage.out;
  std::vector<std::vector<std::string>> asks = {{"--help"}, {"--version"}};
  for (const std::string& c : commands) asks.push_back({c, "--help"});
  for (const auto& args : asks) {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_FALSE(r.out.empty()) << args[0];
    // Help that was asked for goes to the normal output, unlike the list after an unknown command,
    // which goes to the errors.
    EXPECT_TRUE(r.err.empty()) << args[0];
  }
}

TEST_F(CommandErrors, EveryHelpFitsATerminalOf80Columns) {
  const Ran usage = run({"--help"});
  std::vector<std::vector<std::string>> asks = {{"--help"}};
  for (const std::string& c : listed_commands(usage.out)) asks.push_back({c, "--help"});
  for (const auto& args : asks) {
    std::istringstream lines(run(args).out);
    for (std::string line; std::getline(lines, line);) {
      // A line of exactly 80 passes. The size is counted in bytes, so a character outside ASCII
      // would weigh more than the one column it fills.
      EXPECT_LE(line.size(), 80u) << args[0] << ": " << line;
    }
  }
}

}  // namespace
}  // namespace mox::test
