#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "moxtool/tile_store.h"
#include "moxtool/tool.h"

namespace mox::tool {

// A tile ready to be drawn: its pixels and the palette to show it in.
struct LoadedTile {
  std::string name;
  Tile pixels;
  int palette = 0;
};

// The name as the save dialog takes it, or a UsageError.
std::string checked_tile_name(const std::string& typed);

// How a read tile stands, as list shows it: describe()'s words, and "a
// loop of links" for a file that is one.
std::string tile_state(const Files& files, const TileRead& read);

// The tile's pixels and its palette: `palette` when given, else the
// catalogued one. WorkError for an unknown or damaged tile, or one that is
// not catalogued when no palette is given.
LoadedTile load_tile(const Tool& tool, const Catalogue& catalogue, const std::string& name,
                     std::optional<int> palette);

// The catalogue, or a WorkError when there is none.
Catalogue required_catalogue(const Tool& tool);

// A catalogued palette number from 1 to 100, or a WorkError naming the
// record.
int checked_palette(const CatalogueEntry& entry);

// "--palette N" when given.
std::optional<int> palette_option(const std::optional<std::string>& value);

// A file given on the command line, read whole; WorkError naming it.
std::vector<uint8_t> read_user_file(const std::filesystem::path& path, size_t max_bytes);

// Bytes from files shown on the terminal: anything outside printable ASCII
// becomes '?'.
std::string printable(const std::string& text);

// Row y of a tile enlarged `scale` times and repeated `columns` times across.
void enlarged_row(const Tile& tile, int scale, int columns, int y, uint8_t* row);

}  // namespace mox::tool
