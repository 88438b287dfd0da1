#include "transform/shift.h"

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/tile.h"
#include "platform/keys.h"

namespace mox {

namespace {

// Keys typed ahead while the mode ends are thrown away rather than run as
// editing commands once the main loop reads again.
constexpr int kDiscardedReads = 7;

// How far one step moves the tile.
constexpr Point step_of(ShiftDirection direction) {
  switch (direction) {
    case ShiftDirection::Up:
      return {0, -1};
    case ShiftDirection::Down:
      return {0, 1};
    case ShiftDirection::Left:
      return {-1, 0};
    case ShiftDirection::Right:
      return {1, 0};
  }
  return {};
}

bool direction_of(int key, ShiftDirection& direction) {
  switch (key) {
    case key::kUp:
      direction = ShiftDirection::Up;
      return true;
    case key::kDown:
      direction = ShiftDirection::Down;
      return true;
    case key::kLeft:
      direction = ShiftDirection::Left;
      return true;
    case key::kRight:
      direction = ShiftDirection::Right;
      return true;
    default:
      return false;
  }
}

}  // namespace

void shift_mode(Editor& e) {
  draw_prompt(e, "Use Arrow keys to shift picture around    ");
  // The mouse is not read and the cycling clock does not tick in here.
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == key::kEnter || k == key::kEsc) break;
    ShiftDirection direction;
    if (direction_of(k, direction)) e.edition.shift_step(e, direction);
  }
  redraw_grid_from_slot(e);
  for (int i = 0; i < kDiscardedReads; ++i) e.backend.read_key();
  wipe_prompt(e);
}

void shift_slot_step(Editor& e, ShiftDirection direction) {
  const Tile tile = tile_area(e);
  // Blanking first shows the name field again, as every shift step does.
  blank_slot(e);
  const Point step = step_of(direction);
  put_tile_area(e, shift(tile, step.x, step.y));
}

}  // namespace mox
