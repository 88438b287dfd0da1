// moxtool seams run as a user runs it: the table, the exit status an asset
// pipeline fails on, and the picture with the seam pixels that stand out.

#include <gtest/gtest.h>

#include <sstream>

#include "formats/png_read.h"
#include "tests/moxtool/tool_fixture.h"
#include "tests/seam_fixture.h"

namespace mox::test {
namespace {

constexpr int kGrey = 5;

class SeamsTest : public ToolTest {
 protected:
  SeamsTest() {
    Bytes lib = read_bytes(at("palettes.dat"));
    const auto grey = grey_palette();
    std::copy(grey.begin(), grey.end(), lib.begin() + (kGrey - 1) * 768);
    write_bytes(at("palettes.dat"), lib);
    add_tile("SMOOTH", periodic_tile(1), kGrey);
    add_tile("LINE", with_line(periodic_tile(1)), kGrey);
    // Three tiles cut from one seamless picture, left to right.
    for (int i = 0; i < 3; ++i)
      add_tile("PART" + std::to_string(i), periodic_tile(2, 3, 1, i), kGrey);
  }

  // The --tsv lines as fields.
  static std::vector<std::vector<std::string>> rows(const std::string& out) {
    std::vector<std::vector<std::string>> all;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string f; std::getline(parts, f, '\t');) fields.push_back(f);
      all.push_back(fields);
    }
    return all;
  }
};

TEST_F(SeamsTest, ASeamlessTilePassesAndALineAlongItsWrapSeamFails) {
  const Ran smooth = run({"seams", "SMOOTH", "--tsv"});
  EXPECT_EQ(smooth.status, 0) << smooth.err;
  const auto r = rows(smooth.out);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][0], "SMOOTH");
  EXPECT_EQ(r[0][1], "SMOOTH");
  EXPECT_EQ(r[0][2], "across");
  EXPECT_EQ(r[1][2], "down");
  for (const auto& row : r) {
    EXPECT_LT(std::stod(row[3]), 1.3) << row[2];
    EXPECT_GT(std::stod(row[3]), 0.7) << row[2];
  }

  const Ran line = run({"seams", "LINE"});
  EXPECT_EQ(line.status, 1);
  EXPECT_NE(line.out.find("LINE      LINE      across"), std::string::npos) << line.out;
  EXPECT_EQ(line.err.find("moxtool: 1 of 2 edges score above 2.00; the worst is LINE across LINE"),
            0u)
      << line.err;
  EXPECT_EQ(run({"seams", "LINE", "--max", "100"}).status, 0) << "a --max that lets it pass";
  EXPECT_EQ(run({"seams", "SMOOTH", "--max", "0.5"}).status, 1);
}

TEST_F(SeamsTest, TwoTilesMeetInTheOrderGiven) {
  const auto fits = rows(run({"seams", "PART0", "PART1", "--tsv"}).out);
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_LT(std::stod(fits[0][3]), 1.3) << "PART0's right edge runs on into PART1's left";
  const Ran wrong = run({"seams", "PART1", "PART0", "--tsv", "--max", "1.5"});
  EXPECT_GT(std::stod(rows(wrong.out)[0][3]), 1.5) << "PART1's right edge belongs to PART2's left";
  EXPECT_EQ(wrong.status, 1);
}

TEST_F(SeamsTest, PairsGiveBothEdgesOfEveryOrderedPair) {
  const Ran some = run({"seams", "--pairs", "PART0", "PART1", "PART2", "--tsv", "--max", "1000"});
  EXPECT_EQ(some.status, 0) << some.err;
  const auto r = rows(some.out);
  ASSERT_EQ(r.size(), 18u);
  EXPECT_EQ(r[2][0] + r[2][1] + r[2][2], "PART0PART1across");
  EXPECT_EQ(r[17][0] + r[17][1] + r[17][2], "PART2PART2down");
  // Without names: every catalogued tile.
  EXPECT_EQ(rows(run({"seams", "--pairs", "--tsv", "--max", "1000"}).out).size(), 2u * 5 * 5);
}

TEST_F(SeamsTest, ThePictureFramesTheSeamPixelsThatStandOut) {
  const Ran r = run({"seams", "LINE", "--png", "line.png", "--scale", "4"});
  EXPECT_EQ(r.status, 1) << "the picture is written and the seam still fails";
  const PngReadResult png = read_png(read_bytes(here("line.png")));
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.picture.width, 3 * 40 * 4);
  ASSERT_EQ(png.picture.height, 3 * 40 * 4);
  // Column 0 of the second repeat is black: its frame shows white, its
  // middle stays black; column 1 beside it is not marked.
  const int x = 40 * 4;
  const int y = 40 * 4 + 10 * 4;
  EXPECT_EQ(png.picture.colour_at(x, y), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(png.picture.colour_at(x + 1, y + 1), (Rgba8{0, 0, 0, 255}));
  const Tile line = with_line(periodic_tile(1));
  const uint8_t grey =
      static_cast<uint8_t>(((line.at(1, 10) % 64) << 2) | ((line.at(1, 10) % 64) >> 4));
  EXPECT_EQ(png.picture.colour_at(x + 4, y), (Rgba8{grey, grey, grey, 255}));
  // The wrap seam on the picture's own edge is not a seam in the picture.
  EXPECT_EQ(png.picture.colour_at(0, y), (Rgba8{0, 0, 0, 255}));

  EXPECT_EQ(run({"seams", "PART0", "PART1", "--png", "pair.png", "--max", "1000"}).status, 0);
  const PngReadResult pair = read_png(read_bytes(here("pair.png")));
  ASSERT_TRUE(pair.ok);
  EXPECT_EQ(pair.picture.width, 3 * 40 * 8);
  EXPECT_EQ(pair.picture.height, 2 * 40 * 8);
  EXPECT_EQ(pair.picture.colour_at(0, 40 * 8).a, 0) << "below PART0|PART1: nothing";
}

TEST_F(SeamsTest, WrongCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"seams"},
      {"seams", "A", "B", "C"},
      {"seams", "--pairs", "SMOOTH", "--png", "x.png"},
      {"seams", "SMOOTH", "--max", "much"},
      {"seams", "SMOOTH", "--max", "-1"},
      {"seams", "SMOOTH", "--max", "nan"},
      {"seams", "SMOOTH", "--scale", "0"},
      {"seams", "lower.case!"},
  };
  for (const auto& args : cases) {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
  }
  EXPECT_EQ(run({"seams", "NOSUCH"}).status, 1);
}

}  // namespace
}  // namespace mox::test
