#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/tsx_sets.h"

namespace mox {

// What `moxtool terrain` made, kept beside the tiles as NAME.terrain so that
// a later tileset can hand the set to Tiled's terrain brush: the set's name
// and type, its two terrains (the colour shown for each and the tile of that
// terrain alone) and each tile's terrains. A line of tab-separated fields
// each, after a first line that says what the file is:
//
//   mox terrain set
//   name    GS
//   type    corner
//   colour  GRASS   #5a8a3c   GS00
//   tile    GS01    0,0,0,0,0,0,0,2
constexpr const char* kTerrainListExtension = ".terrain";

struct TerrainList {
  std::string name;
  std::string type;  // Tiled's: "corner" or "mixed"
  std::vector<WangColour> colours;
  std::vector<std::string> colour_tiles;  // for each colour, its tile's name
  std::vector<std::pair<std::string, WangId>> tiles;
};

std::string write_terrain_list(const TerrainList& list);
// Nullopt for text that is no such list.
std::optional<TerrainList> read_terrain_list(std::string_view text);

}  // namespace mox
