#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "moxtool/tiles.h"

namespace mox::tool {

// How large an exported picture may be made.
constexpr int kMaxScale = 64;
constexpr int kMaxRepeat = 64;

// The tile as an indexed PNG in its palette's 256 colours, enlarged `scale`
// times and repeated columns by rows. Throws std::runtime_error.
void write_tile_png(std::FILE* file, const Tile& tile, const Colours& colours, int scale,
                    int columns, int rows);
// The same picture's bytes, made in memory.
std::vector<uint8_t> tile_png_bytes(const Tile& tile, const Colours& colours, int scale,
                                    int columns, int rows);

}  // namespace mox::tool
