/*
 * Builds new tiles from unchanged ones, the moving operations by sending each source pixel to its
 * own place in the output, and converts tiles to and from the screen's block.
 */
#include "tile/tile.h"

#include <algorithm>
#include <vector>

namespace mox {

namespace {

constexpr int kLast = kTileSize - 1;

// x modulo the tile's side, also for negative x.
constexpr int wrap(int x) {
  // The remainder keeps x's sign: -3 stays -3 and becomes 37 below, while 43 gives 3.
  const int r = x % kTileSize;
  return r < 0 ? r + kTileSize : r;
}

}  // namespace

Tile mirror(const Tile& tile) {
  Tile out;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) out.at(kLast - x, y) = tile.at(x, y);
  }
  return out;
}

Tile turn_clockwise(const Tile& tile) {
  Tile out;
  for (int y = 0; y < kTileSize; ++y) {
    // Pixel (0, 0) goes to (39, 0), and (39, 0) to (39, 39).
    for (int x = 0; x < kTileSize; ++x) out.at(kLast - y, x) = tile.at(x, y);
  }
  return out;
}

Tile shift(const Tile& tile, int dx, int dy) {
  Tile out;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) out.at(wrap(x + dx), wrap(y + dy)) = tile.at(x, y);
  }
  return out;
}

Tile fill(const Tile& tile, int x, int y, uint8_t colour) {
  Tile out = tile;
  const uint8_t old_colour = tile.at(x, y);
  // Without this return, painted pixels would still match the old colour and be pushed for ever.
  if (old_colour == colour) return out;
  // Each pixel is painted as it is found, so none is pushed twice.
  std::vector<std::pair<int, int>> pending{{x, y}};
  out.at(x, y) = colour;
  while (!pending.empty()) {
    const auto [px, py] = pending.back();
    pending.pop_back();
    const std::pair<int, int> sides[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : sides) {
      // The range test must come first, as at() checks nothing.
      if (nx < 0 || nx > kLast || ny < 0 || ny > kLast || out.at(nx, ny) != old_colour) continue;
      out.at(nx, ny) = colour;
      pending.emplace_back(nx, ny);
    }
  }
  return out;
}

Tile clear(const Tile&) {
  return Tile{};
}

TileImage tile_block(const Tile& tile) {
  TileImage block{};
  // Bytes 1 and 3, the words' high halves, stay zero, as do the four past the pixels.
  block[0] = kLast;
  block[2] = kLast;
  std::copy(tile.indexes.begin(), tile.indexes.end(), block.begin() + 4);
  return block;
}

Tile block_tile(const TileImage& block) {
  Tile tile;
  // The size words are not read: the pixels are taken as 40 by 40 whatever they say.
  std::copy_n(block.begin() + 4, kTilePixels, tile.indexes.begin());
  return tile;
}

}  // namespace mox
