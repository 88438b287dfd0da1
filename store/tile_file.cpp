#include "store/tile_file.h"

#include <span>

#include "model/edition.h"
#include "model/editor.h"

namespace mox {

namespace {

// No reader looks at the address words; both programs write zeros.
constexpr uint16_t kSegment = 0;
constexpr uint16_t kOffset = 0;

int block_word(const TileImage& block, size_t at) {
  return block[at] | (block[at + 1] << 8);
}

}  // namespace

std::string tile_file_name(const Editor& e, const std::string& name) {
  // Trailing blanks are no part of the file name: the catalogue pads names
  // with blanks and its upkeep looks for the file without them, so a tile
  // saved as "A " must be A.mox or the next start would drop it.
  const size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return "";
  const std::string stem = name.substr(0, end + 1);
  if (stem.find_first_of(std::string("/\0", 2)) != std::string::npos) return "";
  return stem + e.TileExtension;
}

void write_tile_file(Editor& e, const std::string& name) {
  const std::string file = tile_file_name(e, name);
  if (file.empty()) throw FileError("no tile file for the name " + name);
  e.files.write_block_file(file, std::span<const uint8_t>(e.WorkTile.data(), kTileBlockBytes),
                           kSegment, kOffset);
}

void read_tile_file(Editor& e, const std::string& name) {
  const std::string file = tile_file_name(e, name);
  if (file.empty()) throw FileError("no tile file for the name " + name);
  e.files.read_block_file(file, e.WorkTile);
  // Anything but a 40 by 40 block would be drawn as some other shape.
  if (block_word(e.WorkTile, 0) != kTileSize - 1 || block_word(e.WorkTile, 2) != kTileSize - 1) {
    throw FileError(file + " does not hold a 40 by 40 tile");
  }
}

void put_tile_file_into_tile_area(Editor& e, const std::string& name,
                                  void (*clear_first)(Editor&)) {
  read_tile_file(e, name);
  // The single-tile edition's copies of the tile pass through WorkTile.
  const TileImage tile = e.WorkTile;
  clear_first(e);
  e.WorkTile = tile;
  const Point o = e.edition.tile_origin(e);
  e.screen.block_put(kModeReplace, o.x, o.y, e.WorkTile);
  e.edition.tile_area_changed(e);
}

}  // namespace mox
