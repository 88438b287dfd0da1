#pragma once

#include <array>
#include <cstdint>

#include "formats/tile_file.h"

namespace mox {

struct Editor;

using Picture = std::array<uint8_t, kTilePixels>;

// The current slot's picture is its area on the screen; every other slot's
// is its image. Read and written with the pointer hidden.
Picture slot_picture(Editor& e, int k);
void put_slot_picture(Editor& e, int k, const Picture& p);

}  // namespace mox
