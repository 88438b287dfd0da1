#pragma once

#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "platform/palette.h"
#include "tile/tile.h"

namespace mox::tool {

// What differs between an old and a new file of the library, one line a
// difference; none when they hold the same.

// "GRASS: 37 pixels changed in (3,4)-(20,11)": the count and the box
// around them, columns and rows from 0.
std::vector<std::string> tile_differences(const std::string& name, const Tile& old_tile,
                                          const Tile& new_tile);

// "palette 2: colour 5 12 40 63 -> 12 41 63" for each changed entry;
// "palette 12: + added" and "palette 12: - removed" for whole palettes.
std::vector<std::string> palette_differences(const std::vector<Palette>& old_palettes,
                                             const std::vector<Palette>& new_palettes);

// "catalogue: + ROCK palette 3", "catalogue: - ROCK palette 3",
// "catalogue: ROCK palette 3 -> 5", by name; the same records in another
// order is one line of its own.
std::vector<std::string> catalogue_differences(const std::vector<CatalogueRecord>& old_records,
                                               const std::vector<CatalogueRecord>& new_records);

}  // namespace mox::tool
