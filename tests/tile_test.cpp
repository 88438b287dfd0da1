#include "tile/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "formats/tile_file.h"

namespace mox {
namespace {

// Indexes from `colours` at random; few colours give large areas of one.
Tile random_tile(unsigned seed, int colours = 256) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> pick(0, colours - 1);
  Tile t;
  for (uint8_t& p : t.indexes) p = static_cast<uint8_t>(pick(gen));
  return t;
}

// A tile of colour 0 with one pixel of colour 9.
Tile one_pixel(int x, int y) {
  Tile t;
  t.at(x, y) = 9;
  return t;
}

Tile turned(Tile t, int quarters) {
  for (int q = 0; q < quarters; ++q) t = turn_clockwise(t);
  return t;
}

constexpr unsigned kSeeds[] = {1, 2, 3, 17, 40, 1600};

TEST(TileOperations, MirrorTwiceAndFourTurnsGiveTheTileBack) {
  for (unsigned seed : kSeeds) {
    const Tile t = random_tile(seed);
    EXPECT_EQ(mirror(mirror(t)), t) << seed;
    EXPECT_EQ(turned(t, 4), t) << seed;
    // Neither is the identity itself.
    EXPECT_NE(mirror(t), t) << seed;
    EXPECT_NE(turned(t, 1), t) << seed;
    EXPECT_NE(turned(t, 2), t) << seed;
  }
}

TEST(TileOperations, AMirroredTurnIsATurnTheOtherWay) {
  for (unsigned seed : kSeeds) {
    const Tile t = random_tile(seed);
    EXPECT_EQ(mirror(turn_clockwise(mirror(t))), turned(t, 3)) << seed;
  }
}

// Which way is which: a corner pixel followed through each operation.
TEST(TileOperations, ACornerPixelGoesWhereTheUserExpects) {
  struct Case {
    const char* what;
    Tile got;
    Tile want;
  };
  const Tile top_left = one_pixel(0, 0);
  const Case cases[] = {
      {"mirror", mirror(top_left), one_pixel(39, 0)},
      {"clockwise turn", turn_clockwise(top_left), one_pixel(39, 0)},
      {"two turns", turned(top_left, 2), one_pixel(39, 39)},
      {"shift right", shift(top_left, 1, 0), one_pixel(1, 0)},
      {"shift down", shift(top_left, 0, 1), one_pixel(0, 1)},
      {"shift left wraps", shift(top_left, -1, 0), one_pixel(39, 0)},
      {"shift up wraps", shift(top_left, 0, -1), one_pixel(0, 39)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(TileOperations, ShiftsWrapAroundTheTile) {
  for (unsigned seed : kSeeds) {
    const Tile t = random_tile(seed);
    EXPECT_EQ(shift(t, 40, 0), t) << seed;
    EXPECT_EQ(shift(t, 0, 40), t) << seed;
    EXPECT_EQ(shift(t, -80, 120), t) << seed;
    EXPECT_EQ(shift(shift(t, 3, -7), -3, 7), t) << seed;
    EXPECT_EQ(shift(shift(t, 25, 1), 20, 38), shift(t, 5, -1)) << seed;
    // Mirrored, a shift runs the other way across.
    EXPECT_EQ(mirror(shift(t, 6, 2)), shift(mirror(t), -6, 2)) << seed;
    EXPECT_NE(shift(t, 1, 0), t) << seed;
  }
}

TEST(TileOperations, ClearLeavesColourZeroEverywhere) {
  const Tile cleared = clear(random_tile(5));
  EXPECT_TRUE(std::all_of(cleared.indexes.begin(), cleared.indexes.end(),
                          [](uint8_t p) { return p == 0; }));
}

// The pixels that differ between two tiles.
std::set<std::pair<int, int>> changed(const Tile& before, const Tile& after) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (before.at(x, y) != after.at(x, y)) out.insert({x, y});
    }
  }
  return out;
}

std::vector<std::pair<int, int>> sides(std::pair<int, int> p) {
  std::vector<std::pair<int, int>> out;
  const auto [x, y] = p;
  for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
    if (nx >= 0 && nx < 40 && ny >= 0 && ny < 40) out.push_back({nx, ny});
  }
  return out;
}

// A fill's changed pixels must be (1) all of the seed's colour before and
// the new colour after, (2) reachable from the seed through each other side
// by side, and (3) the whole area: no pixel of the seed's colour beside
// one of them is left out.
testing::AssertionResult fill_is_the_area(const Tile& before, int x, int y, uint8_t colour) {
  const Tile after = fill(before, x, y, colour);
  const uint8_t old_colour = before.at(x, y);
  const auto area = changed(before, after);
  if (old_colour == colour) {
    return area.empty() ? testing::AssertionSuccess()
                        : testing::AssertionFailure() << "a fill in the same colour changed pixels";
  }
  if (!area.count({x, y})) return testing::AssertionFailure() << "the seed is unchanged";
  for (auto [px, py] : area) {
    if (before.at(px, py) != old_colour || after.at(px, py) != colour) {
      return testing::AssertionFailure() << "(" << px << ", " << py << ") was not of the area";
    }
    for (auto n : sides({px, py})) {
      if (!area.count(n) && before.at(n.first, n.second) == old_colour) {
        return testing::AssertionFailure()
               << "(" << n.first << ", " << n.second << ") beside the area was left out";
      }
    }
  }
  std::set<std::pair<int, int>> reached{{x, y}};
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    const auto p = todo.back();
    todo.pop_back();
    for (auto n : sides(p)) {
      if (area.count(n) && reached.insert(n).second) todo.push_back(n);
    }
  }
  if (reached != area) {
    return testing::AssertionFailure()
           << area.size() - reached.size() << " changed pixels are not connected to the seed";
  }
  return testing::AssertionSuccess();
}

TEST(TileOperations, AFillChangesOnlyTheSideConnectedArea) {
  for (unsigned seed : kSeeds) {
    // Three colours make areas of many shapes, with corner-only contacts.
    const Tile t = random_tile(seed, 3);
    for (auto [x, y] : {std::pair{0, 0}, {39, 39}, {20, 7}, {0, 39}, {13, 26}}) {
      for (uint8_t colour : {0, 1, 2, 200}) {
        EXPECT_TRUE(fill_is_the_area(t, x, y, colour)) << seed << " at " << x << ", " << y;
      }
    }
  }
}

TEST(TileOperations, AFillStopsAtCornersAndFillsAWholeTileOfOneColour) {
  // A diagonal line of colour 1: the fill from one side never crosses it.
  Tile diagonal;
  for (int k = 0; k < 40; ++k) diagonal.at(k, k) = 1;
  const Tile filled = fill(diagonal, 39, 0, 5);
  EXPECT_EQ(filled.at(39, 0), 5);
  EXPECT_EQ(filled.at(0, 39), 0);
  EXPECT_TRUE(fill_is_the_area(diagonal, 39, 0, 5));
  EXPECT_TRUE(fill_is_the_area(diagonal, 5, 5, 7));
  EXPECT_EQ(changed(Tile{}, fill(Tile{}, 17, 3, 4)).size(), 1600u);
}

TEST(TileOperations, TheScreenBlockHoldsTheSizeWordsAndThePixels) {
  const Tile t = random_tile(8);
  const TileImage block = tile_block(t);
  EXPECT_EQ(block[0] | block[1] << 8, 39);
  EXPECT_EQ(block[2] | block[3] << 8, 39);
  EXPECT_EQ(block_tile(block), t);
  // The file's bytes of the block are the tile's indexes.
  const TileFileBytes file = encode_tile(t);
  TileImage decoded{};
  ASSERT_EQ(decode_tile(file, decoded), TileDecode::Ok);
  EXPECT_EQ(block_tile(decoded), t);
}

}  // namespace
}  // namespace mox
