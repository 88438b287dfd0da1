#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/tile_file.h"

namespace mox {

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

// The screen's block layout of formats/tile_file.h: the size words 39 and
// 39, then the indexes.
TileImage tile_block(const Tile& tile);
Tile block_tile(const TileImage& block);

}  // namespace mox
