#pragma once

namespace mox {

struct Editor;

// The colour index under (x, y) becomes the current colour, with a copy of
// its red, green and blue.
void pick_colour(Editor& e, int x, int y);
// The colour label, the swatch and the R, G, B read-out.
void show_current_colour(Editor& e);
void show_rgb(Editor& e);
// F1 to F6: one component one step down or up; at a limit nothing at all.
// Returns whether the key was one of them.
bool step_rgb_key(Editor& e, int key);

}  // namespace mox
