#pragma once

#include <string>
#include <utility>

#include "formats/tsx.h"

namespace mox::tool {

// A tile that uses the cycling colours gets its 25 further phases as tiles
// of the sheet and an animation through all 26 in the tileset. The phases
// keep their places from one sheet to the next as the tiles do: each is
// placed under a key that no tile name can be.
std::string phase_key(const std::string& name, int phase);
bool is_phase_key(const std::string& key);
// The tile's name and the phase (0 for a tile's own key).
std::pair<std::string, int> split_phase_key(const std::string& key);

// The earlier tileset with each phase under its key.
Tileset with_phase_keys(Tileset earlier);

}  // namespace mox::tool
