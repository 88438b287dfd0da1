#pragma once

#include <string>

#include "formats/picture.h"
#include "moxtool/tile_store.h"

namespace mox::tool {

// The phases that sheet --animate adds are made from their tile: an edit
// painted on one would be lost at the next sheet, so unsheet names it.
struct EditedPhase {
  std::string of;
  int phase = 0;
  int pixels = 0;
};

// The pixels of the cell at (x0, 0) of the band that do not show the
// colour that the tile's phase gives them.
int edited_pixels(const Picture& band, int x0, const Tile& tile, int phase, const Colours& colours);

// "WATER phase 7: 121 pixels edited"
std::string edited_phase_text(const EditedPhase& e);

}  // namespace mox::tool
