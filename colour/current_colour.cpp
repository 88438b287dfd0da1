/*
 * Keeps a current colour as an index plus a copy of its components, and carries changes from that
 * copy to the palette, the display and the read-out. Picking fills the copy from the palette;
 * steps and typed values change the copy first, then write it back. The palette can change
 * independently, so a step refreshes the copy before using it.
 */
#include "colour/current_colour.h"

#include <optional>

#include "canvas/pointer.h"
#include "canvas/text.h"
#include "colour/colour_value.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"

namespace mox {

void pick_colour(Editor& e, int x, int y) {
  e.CurrentColour.index = e.screen.get_point(x, y);
  take_current_components(e);
}

bool take_current_components(Editor& e) {
  CurrentColourState& c = e.CurrentColour;
  const CurrentColourState before = c;
  // Entries take three bytes each, so index 5 starts at byte 15.
  const size_t at = 3 * static_cast<size_t>(c.index);
  c.red = e.palette[at];
  c.green = e.palette[at + 1];
  c.blue = e.palette[at + 2];
  return c.red != before.red || c.green != before.green || c.blue != before.blue;
}

void show_current_colour(Editor& e) {
  const int index = e.CurrentColour.index;
  using namespace screen_map;
  // The two blanks wipe leftover digits: " 5" with them covers " 100".
  draw_status(e, "Current Color =" + status_number(index) + "  ", kCurrentColourText.x,
              kCurrentColourText.y);
  const Rect& r = kCurrentColourSwatch;
  // Filled with the index itself, so the swatch follows later palette changes without being
  // redrawn.
  e.screen.draw_filled_box(kModeReplace, index, r.x1, r.y1, r.x2, r.y2);
  show_rgb(e);
}

void show_rgb(Editor& e) {
  PointerHidden hidden(e);
  using namespace screen_map;
  draw_status(e, "R   G   B", kRgbHeading.x, kRgbHeading.y);
  draw_status(e, status_number(e.CurrentColour.red) + " ", kRedValue.x, kRedValue.y);
  draw_status(e, status_number(e.CurrentColour.green) + " ", kGreenValue.x, kGreenValue.y);
  draw_status(e, status_number(e.CurrentColour.blue) + " ", kBlueValue.x, kBlueValue.y);
}

namespace {

// All three components are written, so a stale copy would overwrite the two that a step did not
// touch.
void apply_rgb(Editor& e) {
  const int index = e.CurrentColour.index;
  e.palette[3 * index] = static_cast<uint8_t>(e.CurrentColour.red);
  e.palette[3 * index + 1] = static_cast<uint8_t>(e.CurrentColour.green);
  e.palette[3 * index + 2] = static_cast<uint8_t>(e.CurrentColour.blue);
  e.screen.palette_set(e.palette, 0, 255);
  show_rgb(e);
}

}  // namespace

bool step_rgb_key(Editor& e, int key) {
  // F1 and F2 step red down and up, F3 and F4 green, F5 and F6 blue; with
  // Shift they step by eight.
  int n;
  int stride = 1;
  if (key >= key::kF1 && key <= key::kF6) {
    n = key - key::kF1;
  } else if (key >= key::kShiftF1 && key <= key::kShiftF6) {
    n = key - key::kShiftF1;
    stride = 8;
  } else {
    return false;
  }
  // Cycling may have moved another colour under the index since the
  // read-out was drawn: a key changes one component of what is there now.
  const bool stale = take_current_components(e);
  int* const components[] = {&e.CurrentColour.red, &e.CurrentColour.green, &e.CurrentColour.blue};
  // Half of n picks the component and its parity the direction: F4 gives n = 3, so green, upwards.
  int& component = *components[n / 2];
  const std::optional<int> stepped = stepped_component(component, n % 2 == 0 ? -stride : stride);
  // At a limit the palette stays untouched, but a refreshed copy still has to be shown. The key
  // counts as handled either way.
  if (!stepped) {
    if (stale) show_rgb(e);
    return true;
  }
  component = *stepped;
  apply_rgb(e);
  return true;
}

// No refresh is needed, as all three components are replaced; the range is not checked here.
void set_current_rgb(Editor& e, int red, int green, int blue) {
  e.CurrentColour.red = red;
  e.CurrentColour.green = green;
  e.CurrentColour.blue = blue;
  apply_rgb(e);
}

}  // namespace mox
