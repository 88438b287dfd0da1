#pragma once

// Tiles with designed lines on their borders, and tiles that do not wrap,
// for the seam figures' tests: indexes into grey_palette() (tests/
// seam_fixture.h), where index i shows grey i.

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tile/tile.h"

namespace mox::test {

struct NamedTile {
  std::string name;
  Tile tile;
};

// Every pixel from `shade(x, y)`, plus a grain of 0 to `grain` - 1 steps.
template <typename Shade>
Tile drawn_tile(Shade shade, int grain = 1, unsigned seed = 1) {
  std::mt19937 random(seed);
  Tile t;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      t.at(x, y) = static_cast<uint8_t>(shade(x, y) + static_cast<int>(random() % grain));
    }
  }
  return t;
}

// Bricks in running bond: light mortar along rows 0 and 20, and down
// column 0 in the upper course and column 20 in the lower, on a grainy
// dark face.
inline Tile bricks() {
  return drawn_tile(
      [](int x, int y) {
        const bool mortar = y % 20 == 0 || (y < 20 ? x == 0 : x == 20);
        return mortar ? 50 : 14;
      },
      3);
}

// A dark frame one pixel wide round a light inside.
inline Tile frame() {
  return drawn_tile([](int x, int y) { return x == 0 || y == 0 || x == 39 || y == 39 ? 6 : 44; },
                    2);
}

// Dark lines every 10 pixels each way, from row and column 0.
inline Tile grid() {
  return drawn_tile([](int x, int y) { return x % 10 == 0 || y % 10 == 0 ? 4 : 36; }, 3);
}

// Two stripes, each half the tile wide, the first from column 0.
inline Tile half_stripes() {
  return drawn_tile([](int x, int) { return x < 20 ? 10 : 52; });
}

// Squares of `side` pixels, light and dark, from the top left corner.
inline Tile checkerboard(int side) {
  return drawn_tile([side](int x, int y) { return (x / side + y / side) % 2 ? 8 : 56; });
}

// Each pixel any grey, independently.
inline Tile noise(unsigned seed) {
  return drawn_tile([](int, int) { return 0; }, 64, seed);
}

inline Tile flat() {
  return drawn_tile([](int, int) { return 30; });
}

// Dark at the left to light at the right, so that it wraps from light back
// to dark.
inline Tile horizontal_ramp() {
  return drawn_tile([](int x, int) { return 8 + x; });
}

// Light and dark blown up from a coarse random grid by interpolation, the
// grid's points on the tile's first and last pixels, so that nothing makes
// its opposite edges meet.
inline Tile smooth_field(unsigned seed) {
  constexpr int kPoints = 5;
  std::mt19937 random(seed);
  std::array<std::array<double, kPoints>, kPoints> grid;
  for (auto& row : grid) {
    for (double& v : row) v = static_cast<double>(random() % 64);
  }
  return drawn_tile([&](int x, int y) {
    const double gx = x * (kPoints - 1) / 39.0;
    const double gy = y * (kPoints - 1) / 39.0;
    const int i = std::min(static_cast<int>(gx), kPoints - 2);
    const int j = std::min(static_cast<int>(gy), kPoints - 2);
    const double u = gx - i;
    const double w = gy - j;
    const double top = grid[j][i] * (1 - u) + grid[j][i + 1] * u;
    const double bottom = grid[j + 1][i] * (1 - u) + grid[j + 1][i + 1] * u;
    return static_cast<int>(std::lround(top * (1 - w) + bottom * w));
  });
}

// The tiles whose lines, all on the border, the repeat shows anyway.
inline std::vector<NamedTile> tiles_with_designed_lines() {
  return {{"bricks", bricks()},
          {"frame", frame()},
          {"grid", grid()},
          {"half stripes", half_stripes()},
          {"half stripes turned", turn_clockwise(half_stripes())},
          {"checkerboard 1", checkerboard(1)},
          {"checkerboard 5", checkerboard(5)},
          {"checkerboard 20", checkerboard(20)},
          {"noise 1", noise(1)},
          {"noise 2", noise(2)},
          {"noise 3", noise(3)},
          {"flat", flat()}};
}

}  // namespace mox::test
