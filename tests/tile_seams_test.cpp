#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/seam_fixture.h"
#include "tests/seam_tiles.h"
#include "tile/seams.h"

namespace mox {
namespace {

using test::NamedTile;
using test::periodic_tile;

LabColours grey_ramp() {
  return lab_colours(test::grey_palette());
}

TEST(SeamColours, SixBitComponentsGoToCielabThroughTheDisplaysStretch) {
  struct Case {
    uint8_t r, g, b;
    float L, a, bb;
  };
  // Reference values of the sRGB colours 0, 255 and pure red under D65.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0}, {63, 63, 63, 100, 0, 0}, {63, 0, 0, 53.24f, 80.09f, 67.20f}};
  for (const Case& c : cases) {
    const Lab lab = lab_of_six_bit(c.r, c.g, c.b);
    EXPECT_NEAR(lab.L, c.L, 0.05) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_NEAR(lab.a, c.a, 0.05);
    EXPECT_NEAR(lab.b, c.bb, 0.05);
  }
  // 63 must be stretched to 255, not taken as 252.
  EXPECT_GT(lab_of_six_bit(63, 63, 63).L, 99.99f);
  // Only the six low bits show, as on the screen.
  EXPECT_EQ(lab_of_six_bit(64 + 10, 10, 10).L, lab_of_six_bit(10, 10, 10).L);
}

// Every wrap shift of a tile against the tile itself: within 10%, or within
// 0.1 where the scores are below 1.
void expect_same_score_when_shifted(const std::string& name, const Tile& tile) {
  const LabColours grey = grey_ramp();
  for (const SeamEdge edge : {SeamEdge::Across, SeamEdge::Down}) {
    const double own = wrap_seam(tile, grey, edge).score;
    for (int dy = 0; dy < 40; dy += 3) {
      for (int dx = 0; dx < 40; dx += 3) {
        const double s = wrap_seam(shift(tile, dx, dy), grey, edge).score;
        const double allowed = own < 1 && s < 1 ? 0.1 : 0.1 * own;
        ASSERT_NEAR(s, own, allowed) << name << (edge == SeamEdge::Across ? " across" : " down")
                                     << " shifted by " << dx << ", " << dy;
      }
    }
  }
}

std::vector<NamedTile> tiles_that_do_not_wrap() {
  std::vector<NamedTile> out = {{"ramp", test::horizontal_ramp()}};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    out.push_back({"smooth field " + std::to_string(seed), test::smooth_field(seed)});
  }
  return out;
}

TEST(SeamRepeat, EveryWrapShiftOfATileScoresAsTheTileItself) {
  std::vector<NamedTile> all = test::tiles_with_designed_lines();
  for (const NamedTile& t : tiles_that_do_not_wrap()) all.push_back(t);
  for (unsigned seed = 1; seed <= 3; ++seed) {
    all.push_back({"periodic " + std::to_string(seed), periodic_tile(seed)});
  }
  for (const NamedTile& t : all) expect_same_score_when_shifted(t.name, t.tile);
}

TEST(SeamRepeat, LinesDrawnOnTheBorderAreNoSeam) {
  const LabColours grey = grey_ramp();
  for (const NamedTile& t : test::tiles_with_designed_lines()) {
    for (const SeamEdge edge : {SeamEdge::Across, SeamEdge::Down}) {
      const SeamFigure f = wrap_seam(t.tile, grey, edge);
      EXPECT_LE(f.score, 1.2) << t.name << (edge == SeamEdge::Across ? " across" : " down");
      EXPECT_EQ(f.over, 0) << t.name << (edge == SeamEdge::Across ? " across" : " down");
    }
  }
  // The brick tile of the complaint scored 2.42 and 3.66 with its mortar on
  // the border, and far less shifted by (5, 5).
  for (const Tile& b : {test::bricks(), shift(test::bricks(), 5, 5)}) {
    EXPECT_NEAR(wrap_seam(b, grey, SeamEdge::Across).score, 1, 0.2);
  }
}

TEST(SeamRepeat, AJumpThatNoOtherBoundaryShowsIsASeamWhereverItLies) {
  const LabColours grey = grey_ramp();
  for (const NamedTile& t : tiles_that_do_not_wrap()) {
    const bool ramp = t.name == "ramp";
    for (const int dx : {0, 7, 20, 39}) {
      const Tile shifted = shift(t.tile, dx, 11);
      const SeamFigure across = wrap_seam(shifted, grey, SeamEdge::Across);
      EXPECT_GE(across.score, 2.5) << t.name << " shifted by " << dx;
      // The break between the last column and the first moved by dx.
      EXPECT_EQ(across.boundary, (39 + dx) % 40) << t.name << " shifted by " << dx;
      EXPECT_GT(across.over, 0) << t.name;
      if (ramp) {
        EXPECT_EQ(across.over, 40) << "every row breaks";
        EXPECT_EQ(wrap_seam(shifted, grey, SeamEdge::Down).score, 0) << "rows are alike";
      } else {
        EXPECT_GE(wrap_seam(shifted, grey, SeamEdge::Down).score, 2.5) << t.name;
      }
    }
  }
}

TEST(SeamRepeat, AnEdgeThatNoOtherBoundaryMatchesIsMarkedThoughEachRowTurnsBack) {
  // Light above the diagonal, dark below: each row goes back to dark at
  // the wrap seam, but comes out of it at a boundary of its own.
  const LabColours grey = grey_ramp();
  const Tile triangle = test::drawn_tile([](int x, int y) { return x >= y ? 50 : 10; });
  const SeamFigure f = wrap_seam(triangle, grey, SeamEdge::Across);
  EXPECT_GE(f.score, 2.5);
  EXPECT_EQ(f.boundary, 39);
  // Every row but the first, which is light all along, and the few whose
  // jump another boundary matches rank for rank.
  EXPECT_GE(f.over, 36);
  EXPECT_FALSE(f.marked[0]);
}

TEST(SeamRepeat, OnlyTheLinesThatBreakAreMarked) {
  const LabColours grey = grey_ramp();
  // A ramp in rows 5 to 14, the rest flat at the ramp's middle.
  const Tile part = test::drawn_tile([](int x, int y) { return y >= 5 && y < 15 ? 8 + x : 28; });
  for (const int dy : {0, 30}) {
    const SeamFigure f = wrap_seam(shift(part, 0, dy), grey, SeamEdge::Across);
    EXPECT_EQ(f.boundary, 39);
    for (int y = 0; y < 40; ++y) {
      const int row = (y - dy + 40) % 40;
      EXPECT_EQ(f.marked[y], row >= 5 && row < 15) << "row " << y << " shifted by " << dy;
    }
    EXPECT_EQ(f.over, 10);
  }
}

TEST(SeamEdges, TwoTilesAreJudgedAgainstTheBoundariesInsideBoth) {
  const LabColours grey = grey_ramp();
  // Tiles cut from one seamless picture meet as their insides do; the
  // other way round they do not.
  const SeamProfile left = seam_profile(periodic_tile(1, 2, 2, 0, 0), grey);
  const SeamProfile right = seam_profile(periodic_tile(1, 2, 2, 1, 0), grey);
  const SeamProfile below = seam_profile(periodic_tile(1, 2, 2, 0, 1), grey);
  for (const SeamFigure& f :
       {seam_figure(left, right, SeamEdge::Across), seam_figure(left, below, SeamEdge::Down)}) {
    EXPECT_LE(f.score, 1.2);
    EXPECT_EQ(f.over, 0);
    EXPECT_EQ(f.boundary, 39);
  }
  EXPECT_GT(seam_figure(right, below, SeamEdge::Down).score, 1.5);

  // Bricks beside bricks whose mortar is not on the border: the mortar
  // line at the edge is like the one inside the second tile.
  const SeamProfile b = seam_profile(test::bricks(), grey);
  const SeamProfile moved = seam_profile(shift(test::bricks(), 0, 1), grey);
  EXPECT_LE(seam_figure(b, moved, SeamEdge::Across).score, 1.2);

  // A tile beside its equal is its repeat, wherever the ramp breaks.
  const Tile ramp = shift(test::horizontal_ramp(), 20, 0);
  const SeamProfile r1 = seam_profile(ramp, grey);
  const SeamProfile r2 = seam_profile(ramp, grey);
  EXPECT_EQ(seam_figure(r1, r2, SeamEdge::Across).score, r1.across.repeat.score);
  EXPECT_EQ(seam_figure(r1, r1, SeamEdge::Across).boundary, 19);

  const SeamProfile black = seam_profile(Tile{}, grey);
  Tile white_tile;
  white_tile.indexes.fill(63);
  const SeamProfile white = seam_profile(white_tile, grey);
  const SeamFigure same = seam_figure(black, black, SeamEdge::Across);
  EXPECT_EQ(same.score, 0);
  EXPECT_EQ(same.over, 0);
  const SeamFigure cliff = seam_figure(black, white, SeamEdge::Across);
  EXPECT_NEAR(cliff.score, 100 / kJustNoticeable, 0.1) << "flat insides count as just noticeable";
  EXPECT_EQ(cliff.over, 40);
}

}  // namespace
}  // namespace mox
