#pragma once

namespace mox {

struct Editor;

// *: the arrow keys move the tile one pixel with wrap-around until Enter or Esc.
void shift_mode(Editor& e);

}  // namespace mox

#include "shell/edition.h"

namespace mox {

// One step on the current slot: the wrapping line through a line buffer,
// the rest of the tile moved as one block.
void shift_slot_step(Editor& e, ShiftDirection direction);

}  // namespace mox
