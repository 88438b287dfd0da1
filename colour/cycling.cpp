#include "colour/cycling.h"

#include <algorithm>

#include "colour/current_colour.h"
#include "model/editor.h"
#include "platform/palette.h"

namespace mox {

namespace {

constexpr int kDelayStep = 10;

}  // namespace

void cycle_tick(Editor& e) {
  if (++e.CycleCounter <= e.CycleDelay) return;
  if (e.CyclingOn) {
    e.screen.palette_rotate(e.palette, kFirstCycledColour, kLastCycledColour, 1);
    // The working palette follows the display, so a stored palette keeps the
    // phase the rotation has reached.
    e.screen.palette_get(e.palette, 0, 255);
    // The entries have moved: no earlier colour step fits them any more.
    e.history.end_colours();
  }
  e.CycleCounter = 0;
}

void toggle_cycling(Editor& e) {
  e.CyclingOn = !e.CyclingOn;
  tell_backend_whether_passes_count(e);
  // While the colours move the read-out keeps the colour that was picked;
  // once they stop it shows what the current entry holds.
  if (!e.CyclingOn && take_current_components(e)) show_rgb(e);
}

void tell_backend_whether_passes_count(Editor& e) {
  // Without cycling only input changes what a pass does.
  e.backend.may_wait_for_input(!e.CyclingOn);
}

void cycle_faster(Editor& e) {
  e.CycleDelay = std::max(0, e.CycleDelay - kDelayStep);
}

void cycle_slower(Editor& e) {
  e.CycleDelay = std::min(kSlowestCycleDelay, e.CycleDelay + kDelayStep);
}

}  // namespace mox
