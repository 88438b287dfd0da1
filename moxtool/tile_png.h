#pragma once

#include <filesystem>

#include "moxtool/tiles.h"

namespace mox::tool {

// How large an exported picture may be made.
constexpr int kMaxScale = 64;
constexpr int kMaxRepeat = 64;

// The tile as an indexed PNG in its palette's 256 colours, enlarged `scale`
// times and repeated columns by rows.
void write_tile_png(const std::filesystem::path& target, const Tile& tile, const Colours& colours,
                    int scale, int columns, int rows);

}  // namespace mox::tool
