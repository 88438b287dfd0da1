#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "formats/tsx_sets.h"
#include "moxtool/output_file.h"
#include "moxtool/sheet_cells.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/tool.h"

namespace mox::tool {

// Each cycling tile's animation: itself, then its phases, a step each.
using Animations = std::unordered_map<std::string, std::vector<TileFrame>>;
Animations animations(const std::vector<Cell>& cells, int step_ms);

// A tile that could not be read: its place is blank.
struct UnreadTile {
  std::string file;
  TileDecode state = TileDecode::Missing;
  int id = 0;
};

struct SheetWritten {
  std::string digest;  // of the picture's pixels
  std::vector<UnreadTile> unread;
  int tiles = 0;  // places that show a tile
};

// The picture, written a row of tiles at a time: only that row's tiles are
// in memory. The tileset's entries for them follow as they go (`tsx` may
// be null).
SheetWritten write_sheet(const Tool& tool, OutputFile& out, const std::vector<Cell>& cells,
                         const SheetLayout& layout, bool indexed, OutputFile* tsx,
                         const Animations& animated);

// Text into a file being written; WorkError naming it.
void put_text(OutputFile& out, const std::string& text);

}  // namespace mox::tool
