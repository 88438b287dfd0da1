#pragma once

namespace mox {

struct Editor;

// The colour index under (x, y) becomes the current colour, with a copy of
// its red, green and blue.
void pick_colour(Editor& e, int x, int y);
// The copy of red, green and blue taken again from the current colour's
// entry in the working palette, which cycling, a blend or undo may have
// changed meanwhile. Returns whether the copy changed.
bool take_current_components(Editor& e);
// The colour label, the swatch and the R, G, B read-out.
void show_current_colour(Editor& e);
void show_rgb(Editor& e);
// F1 to F6: one component of the entry as it is now one step down or up,
// Shift+F1 to Shift+F6 eight steps, stopping at 0 and 63; at a limit
// nothing changes. Returns whether the key was one of them.
bool step_rgb_key(Editor& e, int key);
// The current colour's components become these (each 0 to 63), in the
// palette and on display.
void set_current_rgb(Editor& e, int red, int green, int blue);

}  // namespace mox
