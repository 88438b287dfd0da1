// The side-by-side pictures of tiles (versions --png, recover --png, diff
// --png), read back by Pillow: each tile's pixels, enlarged, at the place
// the layout gives it, in the palette it belongs to.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/colour_depth.h"
#include "formats/recovery_file.h"
#include "moxtool/side_by_side.h"
#include "platform/files.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

struct Read {
  std::string mode;
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Rgb8 at(int x, int y) const {
    // The pixels lie row after row, three bytes each, without padding. The position is not
    // checked, so callers must stay inside the picture.
    const size_t k = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
  }
};

// The picture as Pillow reads it; nullopt where no Python has Pillow.
std::optional<Read> read_with_pillow(const fs::path& png) {
  // The script prints a line with mode and size, then the raw RGB bytes. The flush is needed
  // because the line goes through the text layer and the pixels straight to the buffer beneath it;
  // without it the pixels could come out first.
  const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]); im.load()\n"
      "sys.stdout.write(f'{im.mode} {im.size[0]} {im.size[1]}\\n'); sys.stdout.flush()\n"
      "sys.stdout.buffer.write(im.convert('RGB').tobytes())\n";
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    // The script travels in an environment variable, because the shell does not interpret quotes
    // and backslashes again in an expanded value.
    const std::string command =
        std::string(python) + " -c \"$MOX_PILLOW_SCRIPT\" '" + png.string() + "' 2>/dev/null";
    ::setenv("MOX_PILLOW_SCRIPT", script, 1);
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) continue;
    Read r;
    char mode[16] = {};
    if (std::fscanf(p, "%15s %d %d\n", mode, &r.width, &r.height) == 3) {
      r.mode = mode;
      r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
      const size_t n = std::fread(r.rgb.data(), 1, r.rgb.size(), p);
      // pclose comes first in the condition, so the process is closed whether or not the bytes
      // suffice. A result counts only with exit status 0 and every pixel read; otherwise the next
      // Python is tried.
      if (::pclose(p) == 0 && n == r.rgb.size()) return r;
    } else {
      ::pclose(p);
    }
  }
  // The tests take this as a reason to skip, not to fail.
  return std::nullopt;
}

Colours colours_of(const std::array<uint8_t, 768>& palette) {
  Colours c;
  for (size_t i = 0; i < 256; ++i) {
    // The palette holds red, green and blue for each index in turn, in six bits each: index 5 is
    // at bytes 15 to 17. They are widened to eight bits to compare with what Pillow returns.
    c[i] = {six_to_eight(palette[3 * i]), six_to_eight(palette[3 * i + 1]),
            six_to_eight(palette[3 * i + 2])};
  }
  return c;
}

// Every picture pixel of every tile pixel, at the tile's place.
void expect_tile_at(const Read& r, tool::PanelPlace at, int scale, const Tile& px,
                    const Colours& colours, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < 40 * scale; ++y) {
    for (int x = 0; x < 40 * scale; ++x) {
      // Dividing by the scale finds the tile pixel behind a picture pixel: at scale 3 the columns
      // 0 to 2 all show tile column 0. Misses are counted, so a wrong tile gives one failure and
      // not thousands.
      const Rgb8 want = colours[px.at(x / scale, y / scale)];
      if (!(r.at(at.x + x, at.y + y) == want)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

// The label's ink lies above the tile.
void expect_label_above(const Read& r, tool::PanelPlace at, const std::string& what) {
  int ink = 0;
  for (int y = tool::kPictureMargin; y < tool::kPictureMargin + tool::kLabelHeight; ++y) {
    // Only the first 24 columns of the label band are searched, and each pixel in the ink colour
    // adds 1.
    for (int x = at.x; x < at.x + 8 * 3; ++x) ink += r.at(x, y) == tool::kLabelInk;
  }
  EXPECT_GT(ink, 10) << what;
}

// Where a picture of these labels puts its tiles.
std::vector<tool::PanelPlace> places(const std::vector<std::string>& labels, int scale) {
  // The places come from the program's own layout, so the tests check that the drawing agrees with
  // it. Pixels and colours are left empty, as only the positions are used.
  std::vector<tool::Panel> panels;
  for (const std::string& l : labels) panels.push_back({l, Tile{}, nullptr, std::nullopt});
  return tool::lay_out_side_by_side(panels, scale).tiles;
}

using TilePicturesTest = ToolTest;

TEST_F(TilePicturesTest, VersionsDrawsTheTileNowAndEachKeptVersionInItsPalette) {
  add_tile("STONE", pattern_pixels(1), 5);
  const Files files(dir);
  files.write_whole_keeping_version("STONE.mox", tile_file_bytes(pattern_pixels(2)));
  files.write_whole_keeping_version("STONE.mox", tile_file_bytes(pattern_pixels(3)));
  // Now pattern 3; version 1 (the newest kept) is pattern 2, version 2 pattern 1.
  const Ran r = run({"versions", "STONE", "--png", "v.png", "--scale", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::optional<Read> read = read_with_pillow(here("v.png"));
  // The skip comes after the status check, so the command itself is tested even where Pillow is
  // not installed.
  if (!read) GTEST_SKIP() << "no Python with Pillow";
  EXPECT_EQ(read->mode, "P");
  const std::vector<tool::PanelPlace> at = places({"now", "1", "2"}, 3);
  const Colours colours = colours_of(palette(5));
  expect_tile_at(*read, at[0], 3, pattern_pixels(3), colours, "now");
  expect_tile_at(*read, at[1], 3, pattern_pixels(2), colours, "version 1");
  expect_tile_at(*read, at[2], 3, pattern_pixels(1), colours, "version 2");
  expect_label_above(*read, at[0], "now");
  // The width must be that of a layout with exactly these three panels, so a panel too many would
  // be noticed.
  EXPECT_EQ(read->width, tool::lay_out_side_by_side({{"now", Tile{}, nullptr, std::nullopt},
                                                     {"1", Tile{}, nullptr, std::nullopt},
                                                     {"2", Tile{}, nullptr, std::nullopt}},
                                                    3)
                             .width);
}

TEST_F(TilePicturesTest, RecoverDrawsEachSlotInTheColoursItWasPaintedIn) {
  Recovery r;
  r.program = "moxedit";
  r.written_at = 1'800'000'000;
  r.palette_number = 4;
  // Colours of the editor's own, not the library's palette 4.
  for (size_t i = 0; i < r.palette.size(); ++i) r.palette[i] = static_cast<uint8_t>(i * 7 % 64);
  // Slot 3 has no name and slot 7 has one, so both forms of the label occur: "slot 3" and "slot 7
  // FLOWER".
  r.tiles = {{3, "", pattern_pixels(30)}, {7, "FLOWER", pattern_pixels(70)}};
  r.names[7] = "FLOWER";
  fs::create_directories(at(kRecoveryFolder));
  write_bytes(at(kRecoveryFolder) / "moxedit-x", encode_recovery(r));

  const Ran ran = run({"recover", "--png", "r.png", "--from", "1"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::optional<Read> read = read_with_pillow(here("r.png"));
  if (!read) GTEST_SKIP() << "no Python with Pillow";
  EXPECT_EQ(read->mode, "P");
  // No --scale was given, so the 4 here also checks the scale that recover uses by itself.
  const std::vector<tool::PanelPlace> at = places({"slot 3", "slot 7 FLOWER"}, 4);
  const Colours colours = colours_of(r.palette);
  expect_tile_at(*read, at[0], 4, pattern_pixels(30), colours, "slot 3");
  expect_tile_at(*read, at[1], 4, pattern_pixels(70), colours, "slot 7");
  expect_label_above(*read, at[1], "slot 7 FLOWER");
}

TEST_F(TilePicturesTest, DiffDrawsOldNewAndTheChangedPixelsMarked) {
  Tile now = solid_pixels(9);
  now.at(20, 10) = 30;
  add_tile("OLD", solid_pixels(9), 2);
  add_tile("NEW", now, 2);
  const Ran r = run({"diff", "OLD", "NEW", "--png", "d.png", "--scale", "5"});
  // Status 1 means here that the tiles differ, not that the command failed.
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "NEW: 1 pixel changed in (20,10)-(20,10)\n");
  const std::optional<Read> read = read_with_pillow(here("d.png"));
  if (!read) GTEST_SKIP() << "no Python with Pillow";
  const std::vector<tool::PanelPlace> at = places({"old", "new", "changes"}, 5);
  const Colours colours = colours_of(palette(2));
  expect_tile_at(*read, at[0], 5, solid_pixels(9), colours, "old");
  expect_tile_at(*read, at[1], 5, now, colours, "new");
  // The changes: grey where nothing changed; the changed pixel framed,
  // its new colour inside.
  EXPECT_EQ(read->at(at[2].x + 2, at[2].y + 2), tool::kUnmarked);
  // At scale 5 the tile pixel (20,10) covers 5 by 5 picture pixels from (100,50) on. Its corner
  // belongs to the frame, and 2 further in each way is its centre, which shows colour 30.
  EXPECT_EQ(read->at(at[2].x + 20 * 5, at[2].y + 10 * 5), tool::kMarkFrame);
  EXPECT_EQ(read->at(at[2].x + 20 * 5 + 2, at[2].y + 10 * 5 + 2), colours[30]);
}

TEST_F(TilePicturesTest, APictureThatCannotBeWrittenLeavesNothing) {
  add_tile("A", solid_pixels(1), 1);
  // A folder already has the name the picture is to get, so writing it must fail.
  fs::create_directories(here("pictures"));
  const Ran r = run({"versions", "A", "--png", "pictures"});
  EXPECT_EQ(r.status, 1);
  // Nothing may be left inside the folder either, such as a half-written picture.
  EXPECT_TRUE(files_in(here("pictures")).empty());
  // --png does not go with --restore or --palette: these are usage errors, status 2, and p.png
  // must not appear.
  EXPECT_EQ(run({"versions", "A", "--png", "p.png", "--restore", "1"}).status, 2);
  EXPECT_EQ(run({"versions", "--palette", "2", "--png", "p.png"}).status, 2);
  EXPECT_FALSE(fs::exists(here("p.png")));
}

}  // namespace
}  // namespace mox::test
