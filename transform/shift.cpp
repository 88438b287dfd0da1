#include "transform/shift.h"

#include "shell/editor.h"

namespace mox {

void shift_mode(Editor&) {}
void shift_slot_step(Editor&, ShiftDirection) {}

}  // namespace mox
