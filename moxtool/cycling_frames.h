#pragma once

#include <vector>

#include "moxtool/tile_store.h"
#include "platform/palette.h"

namespace mox::tool {

// The editor's colour cycling (platform/palette.h): colours 102 to 127 move
// up one index a step, the colour at 127 going round to 102. After 26 steps
// they are back.

// The colours after one more step.
Colours rotated_once(const Colours& colours);

bool uses_cycling_colour(const Tile& tile);

// The colours of each frame: the palette as stored, then after each step,
// 26 in all; only the first when the tile uses no cycling colour.
std::vector<Colours> cycling_frames(const Colours& colours, bool cycling);

// The tile as it looks `steps` steps on, in the colours as stored: each
// cycling colour index replaced by the one whose colour it then shows.
Tile cycling_phase(const Tile& tile, int steps);

// The editor rotates once every delay + 1 passes, at 1000 passes a second:
// the time of a step in milliseconds, and in a GIF's hundredths of a
// second, at least the 2 that viewers keep to.
int step_milliseconds(int cycle_delay);
int frame_hundredths(int cycle_delay);

}  // namespace mox::tool
