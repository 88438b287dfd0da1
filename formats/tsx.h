#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/tsx_sets.h"

namespace mox {

// A Tiled tileset file (.tsx) for a sheet of tiles: the geometry Tiled needs
// to cut the picture, and for each tile the custom properties `name` (the
// tile's name) and `palette` (the palette it was drawn in).
struct TilesetTile {
  int id = 0;
  std::string name;
  int palette = 0;  // 0: none given
};

// A tile that shows another tile's colour cycling some steps on, in that
// tile's animation: the custom properties `phase_of` (the tile's name) and
// `phase` (1 to 25). It has no name of its own.
struct TilesetPhase {
  int id = 0;
  std::string of;
  int phase = 0;
};

struct Tileset {
  std::string name;
  int tile_width = 40;
  int tile_height = 40;
  int spacing = 0;
  int margin = 0;
  int tile_count = 0;
  int columns = 0;
  std::string image_source;  // relative to the tileset file
  int image_width = 0;
  int image_height = 0;
  std::vector<TilesetTile> tiles;
  std::vector<TilesetPhase> phases;
};

std::string write_tsx(const Tileset& tileset);
// The same in three parts, for writing a long tileset as it is made: the
// head (everything but the tiles), each tile, the tail.
std::string tsx_head(const Tileset& tileset);
std::string tsx_tile(const TilesetTile& tile, const TilesetPhase* phase = nullptr,
                     const std::vector<TileFrame>& animation = {});
std::string tsx_tail();

struct TsxReadResult {
  bool ok = false;
  std::string error;
  Tileset tileset;
};

// Reads what write_tsx writes and what Tiled writes when it saves such a
// tileset again: unknown elements and attributes are passed over. Never
// throws on bad text.
TsxReadResult read_tsx(std::string_view text);

}  // namespace mox
