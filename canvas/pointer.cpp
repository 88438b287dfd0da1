/*
 * Draws the two pointer shapes on the screen once, captures them, and from then on puts them by
 * exclusive-or, so a second put at the same place restores the pixels. PointerState must therefore
 * not change while the image is showing. Hiding and showing count their nesting, and
 * pointer_on_screen tells whether the next toggle draws or erases.
 */
#include "canvas/pointer.h"

#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

void build_pointer_images(Editor& e) {
  Screen& s = e.screen;
  const int c = e.InterfaceColour;
  s.draw_line(kModeReplace, c, 4, 1, 4, 2);
  s.draw_line(kModeReplace, c, 4, 6, 4, 7);
  s.draw_line(kModeReplace, c, 1, 4, 2, 4);
  s.draw_line(kModeReplace, c, 6, 4, 7, 4);
  s.block_get(1, 1, 7, 7, e.SmallPointer);
  // The small shape lies inside the area captured next, so it must be gone before the large one is
  // drawn.
  s.fill_screen(0);
  // Outlines three pixels wide, then their middle lines, make solid bars.
  s.draw_box(kModeReplace, c, 11, 1, 13, 7);
  s.draw_box(kModeReplace, c, 11, 17, 13, 23);
  s.draw_box(kModeReplace, c, 1, 11, 7, 13);
  s.draw_box(kModeReplace, c, 17, 11, 23, 13);
  s.draw_box(kModeReplace, c, 11, 1, 12, 7);
  s.draw_box(kModeReplace, c, 11, 17, 12, 23);
  s.draw_box(kModeReplace, c, 1, 11, 7, 12);
  s.draw_box(kModeReplace, c, 17, 11, 23, 12);
  s.block_get(1, 1, 23, 23, e.LargePointer);
  s.fill_screen(0);
}

namespace {

void draw_pointer_at(Editor& e, int x, int y) {
  // Only the lower-right corner bounds it: the pointer never leaves the screen.
  if (x <= screen_map::kLargePointerArea.x2 && y <= screen_map::kLargePointerArea.y2) {
    e.screen.block_put(kModeXor, x - 12, y - 12, e.LargePointer);
  } else {
    e.screen.block_put(kModeXor, x - 3, y - 3, e.SmallPointer);
  }
}

}  // namespace

void toggle_pointer(Editor& e) {
  draw_pointer_at(e, e.PointerState.x, e.PointerState.y);
  e.pointer_on_screen = !e.pointer_on_screen;
}

void hide_pointer(Editor& e) {
  if (e.pointer_hide_depth++ == 0 && e.pointer_on_screen) toggle_pointer(e);
}

void show_pointer(Editor& e) {
  // A show without a matching hide does nothing. The outermost show draws the pointer even if it
  // was off when hidden.
  if (e.pointer_hide_depth > 0 && --e.pointer_hide_depth == 0 && !e.pointer_on_screen) {
    toggle_pointer(e);
  }
}

}  // namespace mox
