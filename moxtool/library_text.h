#pragma once

#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "platform/palette.h"
#include "tile/tile.h"

namespace mox::tool {

// The library's files as lines of text, for git's textconv: so that
// `git diff` and `git log -p` show the lines that changed.

// 40 lines of 40 colour indexes, each three wide, after the row's number:
// " 7:   3   3 200 ...".
std::string tile_text(const Tile& tile);
// "palette 2 colour 5: 12 40 63", one line a colour.
std::string palettes_text(const std::vector<Palette>& palettes);
// "ROCK palette 3", one line a record, in the file's order.
std::string catalogue_text(const std::vector<CatalogueRecord>& records);

}  // namespace mox::tool
