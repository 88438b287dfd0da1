#pragma once

// Tiles for the seam figures' tests, and the palette they are seen in.

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tile/tile.h"

namespace mox::test {

// Six-bit palette bytes where colour i is grey (i mod 64), so an index
// difference is a lightness step.
inline std::array<uint8_t, 768> grey_palette() {
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<uint8_t>(i % 64);
  }
  return palette;
}

// Periodic by construction: a picture of tiles across by tiles down, with
// random heights on a lattice every 8 pixels that wraps round, straight
// between them, and a little grain on top, so that any pair of neighbours,
// inside a tile or across its edges, is like any other. Tile (i, j) of it.
inline Tile periodic_tile(unsigned seed, int across = 1, int down = 1, int i = 0, int j = 0) {
  std::mt19937 random(seed);
  const int lattice_w = 5 * across;
  const int lattice_h = 5 * down;
  std::vector<double> lattice(static_cast<size_t>(lattice_w * lattice_h));
  for (double& v : lattice) v = static_cast<double>(random() % 40);
  const auto at = [&](int x, int y) {
    return lattice[(y % lattice_h) * lattice_w + x % lattice_w];
  };
  Tile tile;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int gx = 40 * i + x;
      const int gy = 40 * j + y;
      const double u = (gx % 8 + 0.5) / 8;
      const double v = (gy % 8 + 0.5) / 8;
      const double top = at(gx / 8, gy / 8) * (1 - u) + at(gx / 8 + 1, gy / 8) * u;
      const double bottom = at(gx / 8, gy / 8 + 1) * (1 - u) + at(gx / 8 + 1, gy / 8 + 1) * u;
      const double grain = static_cast<double>(random() % 6);
      tile.at(x, y) = static_cast<uint8_t>(std::lround(10 + top * (1 - v) + bottom * v + grain));
    }
  }
  return tile;
}

// A black line down the first column.
inline Tile with_line(Tile tile) {
  for (int y = 0; y < 40; ++y) tile.at(0, y) = 0;
  return tile;
}

}  // namespace mox::test
