#include "colour/current_colour.h"

#include "canvas/pointer.h"
#include "canvas/text.h"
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
  const size_t at = 3 * static_cast<size_t>(c.index);
  c.red = e.palette[at];
  c.green = e.palette[at + 1];
  c.blue = e.palette[at + 2];
  return c.red != before.red || c.green != before.green || c.blue != before.blue;
}

void show_current_colour(Editor& e) {
  const int index = e.CurrentColour.index;
  using namespace screen_map;
  draw_status(e, "Current Color =" + status_number(index) + "  ", kCurrentColourText.x,
              kCurrentColourText.y);
  const Rect& r = kCurrentColourSwatch;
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
  // F1 and F2 step red down and up, F3 and F4 green, F5 and F6 blue.
  if (key < key::kF1 || key > key::kF6) return false;
  // Cycling may have moved another colour under the index since the
  // read-out was drawn: a key changes one component of what is there now.
  const bool stale = take_current_components(e);
  const int n = key - key::kF1;
  int* const components[] = {&e.CurrentColour.red, &e.CurrentColour.green, &e.CurrentColour.blue};
  int& component = *components[n / 2];
  // The guard looks at the value before the step, so a damaged library
  // byte above 63 still steps down.
  const bool down = n % 2 == 0;
  if (down ? component <= 0 : component >= 63) {
    if (stale) show_rgb(e);
    return true;
  }
  component += down ? -1 : 1;
  apply_rgb(e);
  return true;
}

}  // namespace mox
