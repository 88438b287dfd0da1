#pragma once

#include "model/edition.h"

namespace mox {

struct Editor;

// *: the arrow keys move the tile one pixel with wrap-around until Enter or
// Esc; the grid follows when the mode ends.
void shift_mode(Editor& e);

// One step on the current slot, with wrap-around. The nine-slot editor's
// shift step; the single-tile editor shifts what its preview shows.
void shift_slot_step(Editor& e, ShiftDirection direction);

}  // namespace mox
