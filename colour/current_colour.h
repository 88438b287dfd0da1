#pragma once

namespace mox {

struct Editor;

// The colour index under (x, y) becomes the current colour, with a copy of
// its red, green and blue.
void pick_colour(Editor& e, int x, int y);
// The colour label, the swatch and the R, G, B read-out.
void show_current_colour(Editor& e);
void show_rgb(Editor& e);
// F1 to F6: one component one step down or up, Shift+F1 to Shift+F6 eight
// steps, stopping at 0 and 63; at a limit nothing at all. Returns whether
// the key was one of them.
bool step_rgb_key(Editor& e, int key);
// The current colour's components become these (each 0 to 63), in the
// palette and on display.
void set_current_rgb(Editor& e, int red, int green, int blue);

}  // namespace mox
