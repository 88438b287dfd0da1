#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "moxtool/library_files.h"
#include "platform/palette.h"
#include "tile/tile.h"

namespace mox::tool {

// Three-way merges of the library's files, on values. A value that one
// side changed from the base takes that side's; both sides to the same
// value take it; both to different values is a conflict, which keeps ours.
// A missing base (both sides added the file) counts every difference
// between the sides as a conflict.

struct TileMerge {
  Tile result;
  std::array<bool, kTilePixels> conflict{};
  int conflicts = 0;
};
TileMerge merge_tiles(const std::optional<Tile>& base, const Tile& ours, const Tile& theirs);

struct PaletteConflict {
  int palette = 0;  // from 1
  int colour = 0;
  Colour6 ours, theirs;
};
// Each colour entry of each palette; a palette one side added is kept, and
// one that both added is merged as if its base were missing.
struct PalettesMerge {
  std::vector<Palette> result;
  std::vector<PaletteConflict> conflicts;
};
PalettesMerge merge_palettes(const std::vector<Palette>& base, const std::vector<Palette>& ours,
                             const std::vector<Palette>& theirs);

struct CatalogueConflict {
  std::string name;  // as shown
  int ours = 0;
  int theirs = 0;
};
// The union of the records by name field (a name's first record, when a
// catalogue holds it twice), each name's palette number three-way, sorted
// as the start-up sorts.
struct CatalogueMerge {
  std::vector<CatalogueRecord> result;
  std::vector<CatalogueConflict> conflicts;
};
CatalogueMerge merge_catalogues(const std::vector<CatalogueRecord>& base,
                                const std::vector<CatalogueRecord>& ours,
                                const std::vector<CatalogueRecord>& theirs);

}  // namespace mox::tool
