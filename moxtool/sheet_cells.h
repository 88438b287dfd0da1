#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/tsx.h"
#include "moxtool/sheet_places.h"
#include "moxtool/tile_store.h"
#include "moxtool/tool.h"

namespace mox::tool {

// A place of the sheet, small so that ten thousand of them take little
// room: a tile, one of its colour cycling's phases, or a blank place, which
// may keep the name of the tile that left it.
struct Cell {
  std::array<char, 8> field{};
  uint8_t length = 0;
  int16_t palette = 0;
  uint8_t phase = 0;  // a phase of the named tile's colour cycling, 1 to 25
  bool gone = false;  // blank, the named tile (or phase) having left it

  Cell() = default;
  Cell(const std::string& name, int palette_number);
  static Cell gone_tile(const std::string& name, int phase);

  std::string name() const { return std::string(field.data(), length); }
  bool blank() const { return length == 0 || gone; }
  // What the tile's place goes by.
  std::string key() const;
};

// Which tiles, in which palettes; no tile file is read yet. WorkError for
// a name that is neither a tile file nor catalogued.
std::vector<Cell> sheet_cells(const Tool& tool, const std::vector<std::string>& words,
                              std::optional<int> palette);

// The cell's pixels; nullopt, with the reason, for a tile file that is
// missing or damaged.
struct CellPixels {
  std::optional<Tile> tile;
  std::string file;
  TileDecode state = TileDecode::Ok;
};
CellPixels cell_pixels(const Tool& tool, const Cell& cell);

// With the cycling tiles' further phases after all the tiles.
std::vector<Cell> with_phases(const Tool& tool, std::vector<Cell> cells);

// The cells in their places: each tile where the earlier tileset had it,
// and a place whose tile is gone blank with the tile's name.
struct PlacedCells {
  std::vector<Cell> cells;
  std::vector<GonePlace> newly_gone;  // tiles, not phases, gone since then
};
PlacedCells placed_cells(const std::vector<Cell>& cells, const Tileset* earlier);

}  // namespace mox::tool
