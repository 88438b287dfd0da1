#include "colour/blend.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "colour/current_colour.h"
#include "colour/palette_library.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

// The ramp's values are whatever repeated single-precision subtraction
// gives, rounded to single precision at every step. Wider intermediates
// would change which entries land just below a whole number.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must not keep excess precision");

namespace {

constexpr const char* kFirstPrompt = "Click on first color of blend             ";
constexpr const char* kLastPrompt = "Click on last color of blend              ";

uint8_t floor_component(float value) {
  return static_cast<uint8_t>(std::floor(value));
}

// Follows the mouse until both colours are clicked (true, with the pointer
// left hidden) or Esc is pressed (false, also hidden). The blend moves the
// pointer itself: hiding erases the image at PointerState, showing draws it
// where PointerState now says.
bool pick_blend_ends(Editor& e, int& first, int& last) {
  bool waiting_for_first = true;
  for (;;) {
    // The blend's own reading: the main loop's mouse state stays as its
    // pass read it.
    const MouseState m = e.backend.mouse_status();
    const int key = key::upper(e.backend.read_key());
    if (key == key::kEsc) {
      hide_pointer(e);
      return false;
    }
    if (m == e.PointerState) continue;
    hide_pointer(e);
    if (m.buttons == 0) {
      set_cell_from(e, m.x, m.y);
    } else if (m.buttons == kLeftButton || m.buttons == kRightButton) {
      set_cell_from(e, m.x, m.y);
      if (!waiting_for_first) {
        last = e.screen.get_point(m.x, m.y);
        e.buttons_held_from_blend = true;
        return true;
      }
      first = e.screen.get_point(m.x, m.y);
      waiting_for_first = false;
      {
        PointerHidden hidden(e);
        draw_prompt(e, kLastPrompt);
      }
      pick_colour(e, m.x, m.y);
      show_current_colour(e);
    }
    draw_cell_readout(e);
    e.PointerState = m;
    show_pointer(e);
  }
}

// The entries strictly between first and last (either order) step evenly
// from the one's colour to the other's. False, with nothing changed, when
// both are the same entry.
bool blend_ramp(Palette& palette, int first, int last) {
  if (last < first) std::swap(first, last);
  const int n = last - first;
  if (n < 1) return false;
  const auto component = [&](int entry, int c) {
    return static_cast<float>(palette[3 * entry + c]);
  };
  float red = component(first, 0);
  float green = component(first, 1);
  float blue = component(first, 2);
  const float end_red = component(last, 0);
  const float end_green = component(last, 1);
  const float end_blue = component(last, 2);
  const float steps = static_cast<float>(n);
  const float step_red = (red - end_red) / steps;
  const float step_green = (green - end_green) / steps;
  const float step_blue = (blue - end_blue) / steps;
  for (int k = first + 1; k <= last - 1; ++k) {
    red = red - step_red;
    green = green - step_green;
    blue = blue - step_blue;
    palette[3 * k] = floor_component(red);
    palette[3 * k + 1] = floor_component(green);
    palette[3 * k + 2] = floor_component(blue);
  }
  return true;
}

}  // namespace

void blend_colours(Editor& e) {
  hide_pointer(e);
  // What was on display before the blend goes to the library first; the
  // ramp itself reaches it with the next store. A library that cannot be
  // written is said, and the blend goes on: nothing is lost by it.
  save_palette_or_say_why_not(e);
  draw_prompt(e, kFirstPrompt);
  show_pointer(e);

  int first = 0;
  int last = 0;
  if (pick_blend_ends(e, first, last) && blend_ramp(e.palette, first, last)) {
    e.screen.palette_set(e.palette, 0, 255);
  }

  wipe_prompt(e);
  show_pointer(e);
  // The main loop's pass goes on with the mouse where the blend leaves the
  // pointer: its own reading from before B would move the pointer back and
  // act on the blend's last click there.
  e.mouse_now = e.PointerState;
}

}  // namespace mox
