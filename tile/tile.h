#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mox {

constexpr int kTileSize = 40;
constexpr size_t kTilePixels = kTileSize * kTileSize;

// TileImage is the screen's block of one tile, the layout in which the
// editors get and put it and a tile file stores it: 39 and 39 as
// little-endian words (width and height less one), then 1600 colour indexes
// row by row; kept in buffers of 804 16-bit words, so 4 bytes more than the
// block.
constexpr size_t kTileBlockBytes = 4 + kTilePixels;
using TileImage = std::array<uint8_t, 1608>;

// A tile's picture: 40 by 40 colour indexes, row by row from the top left,
// as a tile file holds them. Pixel (x, y) is column x of row y. A value:
// the operations below take one and give a new one.
struct Tile {
  std::array<uint8_t, kTilePixels> indexes{};

  static constexpr size_t offset(int x, int y) { return static_cast<size_t>(y * kTileSize + x); }
  uint8_t at(int x, int y) const { return indexes[offset(x, y)]; }
  uint8_t& at(int x, int y) { return indexes[offset(x, y)]; }

  bool operator==(const Tile&) const = default;
};

// Left and right exchanged.
Tile mirror(const Tile& tile);
// A quarter turn clockwise: the top row becomes the right-hand column.
Tile turn_clockwise(const Tile& tile);
// Every pixel moved by (dx, dy), what leaves one edge coming back in at the
// opposite one. Any distance, negative ones too.
Tile shift(const Tile& tile, int dx, int dy);
// The area of (x, y)'s colour that is connected to it side by side (not
// corner to corner) takes `colour`.
Tile fill(const Tile& tile, int x, int y, uint8_t colour);
// Every index 0, whatever the tile held: the shape of the other operations,
// so that all of them can stand in one table.
Tile clear(const Tile& tile);

// The tile as a TileImage block and back.
TileImage tile_block(const Tile& tile);
Tile block_tile(const TileImage& block);

}  // namespace mox
