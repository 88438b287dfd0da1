#pragma once

namespace mox {

struct Editor;

// The nine working slots of the nine-slot editor, laid out like a numeric
// keypad to the right of the grid. The current slot's screen area is its
// true picture; every other slot's image buffer is.

void set_up_slots(Editor& e);
// Stores the current slot's picture and repaints all others from theirs,
// which also takes the highlight frame away.
void release_slot(Editor& e);
void select_slot(Editor& e, int k);
void draw_slot_highlight(Editor& e);

}  // namespace mox
