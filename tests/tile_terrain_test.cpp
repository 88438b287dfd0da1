#include "tile/tile_terrain.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/seam_fixture.h"

namespace mox {
namespace {

// Greys at 0 to 63 for the first terrain, browns at 64 to 127 for the
// second, black at 200 for a border.
LabColours terrain_colours() {
  std::array<uint8_t, 768> p = test::grey_palette();
  for (int i = 64; i < 128; ++i) {
    p[3 * i] = static_cast<uint8_t>(i - 64);
    p[3 * i + 1] = static_cast<uint8_t>((i - 64) / 2);
    p[3 * i + 2] = 0;
  }
  p[3 * 200] = p[3 * 200 + 1] = p[3 * 200 + 2] = 0;
  return lab_colours(p);
}

Tile grass() {
  return test::periodic_tile(11);
}

Tile stone() {
  Tile t = test::periodic_tile(12);
  for (uint8_t& i : t.indexes) i = static_cast<uint8_t>(i + 64);
  return t;
}

int code_of(const TerrainCorners& c, TerrainSet set) {
  if (set == TerrainSet::Corner) {
    return c[kTopLeft] * 1 + c[kTopRight] * 2 + c[kBottomRight] * 4 + c[kBottomLeft] * 8;
  }
  return c[kTop] * 1 + c[kRight] * 2 + c[kBottom] * 4 + c[kLeft] * 8 + c[kTopLeft] * 16 +
         c[kTopRight] * 32 + c[kBottomRight] * 64 + c[kBottomLeft] * 128;
}

TEST(TerrainSets, CornerSetHasSixteenTilesAndBlobSetFortySeven) {
  const auto corners = terrain_set_tiles(TerrainSet::Corner);
  ASSERT_EQ(corners.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(code_of(corners[k], TerrainSet::Corner), k);
    for (const TerrainPoint side : {kTop, kRight, kBottom, kLeft}) EXPECT_EQ(corners[k][side], -1);
  }
  const auto blob = terrain_set_tiles(TerrainSet::Blob);
  ASSERT_EQ(blob.size(), 47u);
  std::set<int> codes;
  for (const TerrainCorners& c : blob) {
    codes.insert(code_of(c, TerrainSet::Blob));
    // A corner in the second terrain has the second terrain on both sides.
    EXPECT_TRUE(!c[kTopLeft] || (c[kTop] && c[kLeft]));
    EXPECT_TRUE(!c[kTopRight] || (c[kTop] && c[kRight]));
    EXPECT_TRUE(!c[kBottomRight] || (c[kBottom] && c[kRight]));
    EXPECT_TRUE(!c[kBottomLeft] || (c[kBottom] && c[kLeft]));
  }
  EXPECT_EQ(codes.size(), 47u);
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_EQ(*codes.begin(), 0);
  EXPECT_EQ(*codes.rbegin(), 255);
}

TEST(TerrainSets, ATileOfOneTerrainIsThatTerrainPixelForPixel) {
  for (const TerrainSet set : {TerrainSet::Corner, TerrainSet::Blob}) {
    const auto tiles = terrain_set_tiles(set);
    const TerrainMask mask = noise_mask(3);
    EXPECT_EQ(terrain_tile(grass(), stone(), mask, tiles.front(), uint8_t{200}), grass());
    EXPECT_EQ(terrain_tile(grass(), stone(), mask, tiles.back(), uint8_t{200}), stone());
  }
}

TEST(TerrainSets, NoiseMasksWrapRoundAndFollowTheSeed) {
  const TerrainMask a = noise_mask(1);
  EXPECT_EQ(a, noise_mask(1));
  EXPECT_NE(a, noise_mask(2));
  // As smooth across the wrap as inside: the largest step between
  // neighbours is no larger there.
  float inside = 0;
  float wrap = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x + 1 < 40; ++x) {
      inside = std::max(inside, std::abs(a[Tile::offset(x + 1, y)] - a[Tile::offset(x, y)]));
    }
    wrap = std::max(wrap, std::abs(a[Tile::offset(0, y)] - a[Tile::offset(39, y)]));
  }
  EXPECT_LE(wrap, inside);
  EXPECT_EQ(*std::min_element(a.begin(), a.end()), 0);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 1);
}

// A map of 30 by 30 tiles drawn from a random grid of terrains by the set's
// rule, as the terrain brush fills it; the worst seam score between any two
// neighbours in it.
double worst_seam_in_map(TerrainSet set, const TerrainMask& mask, std::optional<uint8_t> border,
                         unsigned seed, int mislabelled = 0) {
  const LabColours colours = terrain_colours();
  const auto tiles = terrain_set_tiles(set);
  std::vector<int> index_of_code(256, -1);
  std::vector<SeamProfile> profiles;
  for (size_t k = 0; k < tiles.size(); ++k) {
    index_of_code[code_of(tiles[k], set)] = static_cast<int>(k);
    profiles.push_back(
        seam_profile(terrain_tile(grass(), stone(), mask, tiles[k], border), colours));
  }
  constexpr int n = 30;
  std::mt19937 random(seed);
  // Terrains at the grid's points, and at the middles of its lines.
  std::vector<int> point((n + 1) * (n + 1)), across((n + 1) * n), down(n * (n + 1));
  for (int& s : across) s = static_cast<int>(random() % 2);
  for (int& s : down) s = static_cast<int>(random() % 2);
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      int& p = point[y * (n + 1) + x];
      p = static_cast<int>(random() % 2);
      if (set == TerrainSet::Blob) {
        // The blob rule: a point of the second terrain only where all the
        // lines' middles round it are.
        const bool l = x == 0 || across[y * n + x - 1];
        const bool r = x == n || across[y * n + x];
        const bool u = y == 0 || down[(y - 1) * (n + 1) + x];
        const bool d = y == n || down[y * (n + 1) + x];
        if (!(l && r && u && d)) p = 0;
      }
    }
  }
  std::vector<int> map(n * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      TerrainCorners c;
      c.fill(-1);
      c[kTopLeft] = static_cast<int8_t>(point[y * (n + 1) + x]);
      c[kTopRight] = static_cast<int8_t>(point[y * (n + 1) + x + 1]);
      c[kBottomLeft] = static_cast<int8_t>(point[(y + 1) * (n + 1) + x]);
      c[kBottomRight] = static_cast<int8_t>(point[(y + 1) * (n + 1) + x + 1]);
      if (set == TerrainSet::Blob) {
        c[kTop] = static_cast<int8_t>(across[y * n + x]);
        c[kBottom] = static_cast<int8_t>(across[(y + 1) * n + x]);
        c[kLeft] = static_cast<int8_t>(down[y * (n + 1) + x]);
        c[kRight] = static_cast<int8_t>(down[y * (n + 1) + x + 1]);
      }
      const int k = index_of_code[code_of(c, set) ^ mislabelled];
      EXPECT_GE(k, 0) << "the set has a tile for every place of the map";
      map[y * n + x] = std::max(k, 0);
    }
  }
  double worst = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const SeamProfile& here = profiles[map[y * n + x]];
      if (x + 1 < n) {
        worst = std::max(worst,
                         seam_figure(here, profiles[map[y * n + x + 1]], SeamEdge::Across).score);
      }
      if (y + 1 < n) {
        worst = std::max(worst,
                         seam_figure(here, profiles[map[(y + 1) * n + x]], SeamEdge::Down).score);
      }
    }
  }
  return worst;
}

TEST(TerrainSets, AMapFilledByTheSetsRuleHasNoSeamAboveTheDefaultMax) {
  constexpr double kDefaultMax = 2.0;  // moxtool seams' default
  Tile painted = test::periodic_tile(5);
  const TerrainMask masks[] = {noise_mask(1), noise_mask(77),
                               lightness_mask(painted, terrain_colours())};
  for (const TerrainSet set : {TerrainSet::Corner, TerrainSet::Blob}) {
    for (const TerrainMask& mask : masks) {
      for (const std::optional<uint8_t> border :
           {std::optional<uint8_t>{}, std::optional<uint8_t>{200}}) {
        const double worst = worst_seam_in_map(set, mask, border, 9);
        EXPECT_LE(worst, kDefaultMax)
            << (set == TerrainSet::Blob ? "blob" : "corner") << (border ? " with a border" : "");
      }
    }
  }
}

TEST(TerrainSets, TheMapCheckCatchesASetWhoseTilesAreMislabelled) {
  // Each tile's top left corner the other way round: where it meets its
  // neighbours the terrains differ.
  EXPECT_GT(worst_seam_in_map(TerrainSet::Corner, noise_mask(1), std::nullopt, 9, 1), 2.0);
}

}  // namespace
}  // namespace mox
