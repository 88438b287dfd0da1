#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/tsx.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/tool.h"

namespace mox::tool {

// Where unsheet finds each tile in a picture: from the tileset that sheet
// wrote, or from names given in order.
struct Piece {
  std::string name;
  int cell = 0;
  int palette = 0;  // 0: not given by the tileset
};

// A cell that shows a tile's colour cycling some steps on (sheet
// --animate): made from the tile, never a tile of its own.
struct PhaseCell {
  int cell = 0;
  std::string of;
  int phase = 0;
};

struct Cut {
  SheetLayout layout;
  std::vector<Piece> pieces;
  std::vector<PhaseCell> phases;
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The cut a tileset gives, with the tileset's text and what was read from
// it, for the record of what the picture holds.
struct TilesetCut {
  Cut cut;
  std::filesystem::path path;
  std::string text;
  TsxReadResult read;
};
TilesetCut cut_from_tileset(const std::filesystem::path& path, const PictureSize& picture,
                            const std::filesystem::path& picture_path);

// The layout that --names goes with; columns 0: as many as fit.
struct NamedLayout {
  int columns = 0;
  int spacing = 0;
  int margin = 0;
};
Cut cut_from_names(const NamedLayout& given, const std::vector<std::string>& names,
                   const PictureSize& picture);

// The pieces and the phase cells in the order their cells lie in the
// picture, row by row: indexes into pieces, then phases past them.
std::vector<size_t> picture_order(const Cut& cut);

}  // namespace mox::tool
