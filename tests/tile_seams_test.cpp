#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tests/seam_fixture.h"
#include "tile/seams.h"

namespace mox {
namespace {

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

TEST(SeamPercentile, KthOfTwoSortedListsIsTheKthOfBothMerged) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<float> a(random() % 30), b(random() % 30);
    for (float& v : a) v = static_cast<float>(random() % 10);
    for (float& v : b) v = static_cast<float>(random() % 10);
    if (round % 10 == 0) b = a;  // a tile paired with itself
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<float> both = a;
    both.insert(both.end(), b.begin(), b.end());
    std::sort(both.begin(), both.end());
    for (size_t k = 0; k < both.size(); ++k) {
      ASSERT_EQ(kth_of_two(a, b, k), both[k]) << "round " << round << " k " << k;
    }
  }
}

TEST(SeamScore, APeriodicTileScoresAboutOneAndAHardLineFarAbove) {
  const LabColours grey = grey_ramp();
  for (unsigned seed = 1; seed <= 5; ++seed) {
    const Tile px = periodic_tile(seed);
    for (const SeamEdge edge : {SeamEdge::Across, SeamEdge::Down}) {
      const SeamFigure f = wrap_seam(px, grey, edge);
      EXPECT_GT(f.score, 0.7) << "seed " << seed;
      EXPECT_LT(f.score, 1.3) << "seed " << seed;
      EXPECT_LE(f.over, 6) << "seed " << seed;
    }
    // A black line down the first column: the wrap seam across shows.
    const SeamFigure across = wrap_seam(test::with_line(px), grey, SeamEdge::Across);
    EXPECT_GT(across.score, 3) << "seed " << seed;
    EXPECT_GE(across.over, 30) << "seed " << seed;
  }
}

TEST(SeamScore, ShiftingASeamlessTileByHalfKeepsItsScore) {
  const LabColours grey = grey_ramp();
  for (unsigned seed = 1; seed <= 5; ++seed) {
    const Tile px = shift(periodic_tile(seed), 20, 20);
    for (const SeamEdge edge : {SeamEdge::Across, SeamEdge::Down}) {
      const double score = wrap_seam(px, grey, edge).score;
      EXPECT_GT(score, 0.7) << "seed " << seed;
      EXPECT_LT(score, 1.3) << "seed " << seed;
    }
  }
}

TEST(SeamScore, AGradientThatWrapsIsASeamEvenThoughItsInsideIsSmooth) {
  const LabColours grey = grey_ramp();
  Tile sky;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) sky.at(x, y) = static_cast<uint8_t>(20 + x / 2);
  }
  const SeamFigure across = wrap_seam(sky, grey, SeamEdge::Across);
  EXPECT_GT(across.score, 5);
  EXPECT_EQ(across.over, 40);
  const SeamFigure down = wrap_seam(sky, grey, SeamEdge::Down);
  EXPECT_EQ(down.score, 0) << "rows are alike: nothing jumps downwards";
  EXPECT_EQ(down.over, 0);
}

TEST(SeamScore, OnlyTheRowsThatJumpAreMarked) {
  const LabColours grey = grey_ramp();
  Tile px = periodic_tile(3);
  const int rows[] = {0, 7, 8, 39};
  for (const int y : rows) px.at(39, y) = 63;
  for (const int y : rows) px.at(0, y) = 0;
  const SeamFigure f = wrap_seam(px, grey, SeamEdge::Across);
  for (const int y : rows) EXPECT_TRUE(f.marked[y]) << y;
  EXPECT_GE(f.over, 4);
  EXPECT_LE(f.over, 6);
}

TEST(SeamScore, TwoTilesAreJudgedAgainstBothInsidesInTheEdgesDirection) {
  const LabColours grey = grey_ramp();
  // Tiles cut from one seamless picture meet as their insides do; the
  // other way round they do not.
  const SeamProfile left = seam_profile(periodic_tile(1, 2, 2, 0, 0), grey);
  const SeamProfile right = seam_profile(periodic_tile(1, 2, 2, 1, 0), grey);
  const SeamProfile below = seam_profile(periodic_tile(1, 2, 2, 0, 1), grey);
  for (const SeamFigure& f :
       {seam_figure(left, right, SeamEdge::Across), seam_figure(left, below, SeamEdge::Down)}) {
    EXPECT_GT(f.score, 0.7);
    EXPECT_LT(f.score, 1.3);
  }
  EXPECT_GT(seam_figure(right, below, SeamEdge::Down).score, 1.5);

  const Tile black;
  Tile white;
  white.indexes.fill(63);
  const SeamProfile pk = seam_profile(black, grey);
  const SeamProfile pw = seam_profile(white, grey);
  const SeamFigure flat = seam_figure(pk, pk, SeamEdge::Across);
  EXPECT_EQ(flat.score, 0);
  EXPECT_EQ(flat.over, 0);
  const SeamFigure cliff = seam_figure(pk, pw, SeamEdge::Across);
  EXPECT_NEAR(cliff.score, 100 / kJustNoticeable, 0.1) << "flat insides count as just noticeable";
  EXPECT_EQ(cliff.over, 40);
}

}  // namespace
}  // namespace mox
