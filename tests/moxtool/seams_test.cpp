// moxtool seams run as a user runs it: the table, the exit status an asset
// pipeline fails on, and the picture with the seam pixels that stand out.

#include "tile/seams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "formats/png_read.h"
#include "tests/moxtool/tool_fixture.h"
#include "tests/seam_fixture.h"
#include "tests/seam_tiles.h"

namespace mox::test {
namespace {

// A palette number counted from 1, so the grey palette takes the bytes from (5 - 1) * 768 = 3072
// on. The fixture catalogues its five tiles with it.
constexpr int kGrey = 5;

// CIELAB lightness of a picture's pixel of stretched six-bit components.
float lightness(const Rgba8& c) {
  return lab_of_six_bit(static_cast<uint8_t>(c.r >> 2), static_cast<uint8_t>(c.g >> 2),
                        static_cast<uint8_t>(c.b >> 2))
      .L;
}

class SeamsTest : public ToolTest {
 protected:
  SeamsTest() {
    Bytes lib = read_bytes(at("palettes.dat"));
    const auto grey = grey_palette();
    std::copy(grey.begin(), grey.end(), lib.begin() + (kGrey - 1) * 768);
    write_bytes(at("palettes.dat"), lib);
    add_tile("SMOOTH", periodic_tile(1), kGrey);
    add_tile("LINE", with_line(periodic_tile(1)), kGrey);
    add_tile("BRICKS", bricks(), kGrey);
    add_tile("RAMP", horizontal_ramp(), kGrey);
    // The same ramp cut elsewhere: its break between columns 19 and 20.
    add_tile("RAMP20", shift(horizontal_ramp(), 20, 0), kGrey);
    // Three tiles cut from one seamless picture, left to right.
    for (int i = 0; i < 3; ++i)
      add_tile("PART" + std::to_string(i), periodic_tile(2, 3, 1, i), kGrey);
  }

  // The --tsv lines as fields.
  static std::vector<std::vector<std::string>> rows(const std::string& out) {
    // Splits at newlines, then at tabs. A closing newline adds no extra row, and empty output
    // gives no rows, so callers assert the size before they index. Fields 0 and 1 are the two
    // tiles, 2 the direction and 3 the score.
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

TEST_F(SeamsTest, ATileScoresItsRepeatSoLinesOnTheBorderPassAndABreakFailsWhereverItIs) {
  for (const char* name : {"SMOOTH", "LINE", "BRICKS"}) {
    const Ran r = run({"seams", name, "--tsv"});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    const auto rows_of = rows(r.out);
    ASSERT_EQ(rows_of.size(), 2u);
    EXPECT_EQ(rows_of[0][0], name);
    EXPECT_EQ(rows_of[0][1], name);
    EXPECT_EQ(rows_of[0][2], "across");
    EXPECT_EQ(rows_of[1][2], "down");
    for (const auto& row : rows_of) {
      EXPECT_LE(std::stod(row[3]), 1.2) << name << " " << row[2];
      EXPECT_EQ(row[4], "0") << name << " " << row[2];
    }
  }

  for (const char* name : {"RAMP", "RAMP20"}) {
    const Ran r = run({"seams", name});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(
        r.out.find(std::string(name) + std::string(10 - std::string(name).size(), ' ') + name),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.err.find("moxtool: 1 of 2 edges score above 2.00; the worst is " +
                         std::string(name) + " across " + name),
              0u)
        << r.err;
  }
  EXPECT_EQ(rows(run({"seams", "RAMP", "--tsv"}).out)[0][3],
            rows(run({"seams", "RAMP20", "--tsv"}).out)[0][3])
      << "the same repeat, cut elsewhere";
  EXPECT_EQ(run({"seams", "RAMP", "--max", "100"}).status, 0) << "a --max that lets it pass";
  EXPECT_EQ(run({"seams", "SMOOTH", "--max", "0.5"}).status, 1);
}

TEST_F(SeamsTest, TwoTilesMeetInTheOrderGiven) {
  // With two names the first row is the edge where the first tile's right side meets the second
  // one's left.
  const auto fits = rows(run({"seams", "PART0", "PART1", "--tsv"}).out);
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_LT(std::stod(fits[0][3]), 1.3) << "PART0's right edge runs on into PART1's left";
  // The limit is set to 1.5 so that the status and the score checked below turn on the same
  // number; under the default of 2.00 a score of 1.8 would still exit with 0.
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
  EXPECT_EQ(rows(run({"seams", "--pairs", "--tsv", "--max", "1000"}).out).size(), 2u * 8 * 8);
  // A tile with itself is its repeat, as it scores alone.
  const auto alone = rows(run({"seams", "RAMP20", "--tsv"}).out);
  const auto with_itself = rows(run({"seams", "--pairs", "RAMP20", "--tsv", "--max", "1000"}).out);
  ASSERT_EQ(with_itself.size(), 2u);
  EXPECT_EQ(with_itself[0], alone[0]);
}

TEST_F(SeamsTest, ThePictureFramesTheBoundaryThatStandsOutWhereverItLies) {
  const Ran r = run({"seams", "RAMP20", "--png", "ramp.png", "--scale", "4"});
  EXPECT_EQ(r.status, 1) << "the picture is written and the seam still fails";
  const PngReadResult png = read_png(read_bytes(here("ramp.png")));
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_EQ(png.picture.width, 3 * 40 * 4);
  ASSERT_EQ(png.picture.height, 3 * 40 * 4);
  const Tile ramp = shift(horizontal_ramp(), 20, 0);
  const auto shown = [](int index) {
    const uint8_t v = static_cast<uint8_t>(((index % 64) << 2) | ((index % 64) >> 4));
    return Rgba8{v, v, v, 255};
  };
  // Black on the light side of the break, white on the dark.
  const auto framed = [&](int index) {
    const uint8_t v = lightness(shown(index)) >= 50 ? 0 : 255;
    return Rgba8{v, v, v, 255};
  };
  // In every repeat columns 19 and 20 are framed, their middles kept; the
  // columns beside them and the seams between the repeats are not marked.
  for (const int repeat : {0, 1, 2}) {
    const int y = 40 * 4 + 10 * 4;
    for (const int column : {19, 20}) {
      const int x = (40 * repeat + column) * 4;
      EXPECT_EQ(png.picture.colour_at(x, y), framed(ramp.at(column, 10))) << repeat;
      EXPECT_EQ(png.picture.colour_at(x + 1, y + 1), shown(ramp.at(column, 10))) << repeat;
    }
    for (const int column : {0, 18, 21, 39}) {
      const int x = (40 * repeat + column) * 4;
      EXPECT_EQ(png.picture.colour_at(x, y), shown(ramp.at(column, 10))) << column;
    }
  }

  EXPECT_EQ(run({"seams", "PART0", "PART1", "--png", "pair.png", "--max", "1000"}).status, 0);
  const PngReadResult pair = read_png(read_bytes(here("pair.png")));
  ASSERT_TRUE(pair.ok);
  EXPECT_EQ(pair.picture.width, 3 * 40 * 8);
  EXPECT_EQ(pair.picture.height, 2 * 40 * 8);
  EXPECT_EQ(pair.picture.colour_at(0, 40 * 8).a, 0) << "below PART0|PART1: nothing";
}

TEST_F(SeamsTest, ThePicturesFramesShowOnAMidGrey) {
  // A ramp from a mid grey (index 30) up to 49 that breaks back to it where
  // it wraps: the opposite of a mid grey is nearly the same grey.
  add_tile("GREYRAMP", drawn_tile([](int x, int) { return 30 + x / 2; }), kGrey);
  EXPECT_EQ(run({"seams", "GREYRAMP", "--png", "grey.png", "--scale", "4"}).status, 1);
  const PngReadResult png = read_png(read_bytes(here("grey.png")));
  ASSERT_TRUE(png.ok) << png.error;
  for (const int column : {39, 40}) {
    const int x = column * 4, y = 40 * 4 + 10 * 4;
    const Rgba8 frame = png.picture.colour_at(x, y), inside = png.picture.colour_at(x + 1, y + 1);
    EXPECT_NE(frame, inside) << column;
    EXPECT_GE(std::abs(lightness(frame) - lightness(inside)), 40) << column;
  }
}

TEST_F(SeamsTest, WrongCommandLinesAreUsageErrors) {
  // Mistakes in the command line itself give status 2. A limit of nan must be among them: no score
  // compares greater than nan, so such a limit would let any seam pass.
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
  // A well-formed name that is not catalogued is a failed run, status 1, and not a usage error.
  EXPECT_EQ(run({"seams", "NOSUCH"}).status, 1);
}

}  // namespace
}  // namespace mox::test
