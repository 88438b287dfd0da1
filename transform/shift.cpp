#include "transform/shift.h"

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "canvas/window_title.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"
#include "tile/tile.h"

namespace mox {

namespace {

// Keys typed ahead while the mode ends are thrown away rather than run as
// editing commands once the main loop reads again.
constexpr int kDiscardedReads = 7;

// How far one step moves the tile, in the order of ShiftDirection: up,
// down, left, right.
constexpr Point kSteps[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
static_assert(static_cast<int>(ShiftDirection::Up) == 0 &&
              static_cast<int>(ShiftDirection::Right) == 3);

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

// The tile's offset from where the mode began, right and down counted as
// plus. Forty steps one way bring the tile back, so it runs from -19 to 20.
int wrapped_offset(int n) {
  n = ((n % kTileSize) + kTileSize) % kTileSize;
  return n > kTileSize / 2 ? n - kTileSize : n;
}

Point moved_offset(Point offset, ShiftDirection direction) {
  switch (direction) {
    case ShiftDirection::Up:
      --offset.y;
      break;
    case ShiftDirection::Down:
      ++offset.y;
      break;
    case ShiftDirection::Left:
      --offset.x;
      break;
    case ShiftDirection::Right:
      ++offset.x;
      break;
  }
  return {wrapped_offset(offset.x), wrapped_offset(offset.y)};
}

}  // namespace

void shift_mode(Editor& e) {
  draw_prompt(e, "Use Arrow keys to shift picture around    ");
  e.shift_offset = Point{0, 0};
  update_window_title(e);
  // The mouse is not read and the cycling clock does not tick in here.
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == key::kEnter || k == key::kEsc) break;
    ShiftDirection direction;
    if (direction_of(k, direction)) {
      e.edition.shift_step(e, direction);
      *e.shift_offset = moved_offset(*e.shift_offset, direction);
      update_window_title(e);
    }
  }
  e.shift_offset.reset();
  redraw_grid_from_slot(e);
  for (int i = 0; i < kDiscardedReads; ++i) e.backend.read_key();
  wipe_prompt(e);
}

void shift_slot_step(Editor& e, ShiftDirection direction) {
  const Tile tile = tile_area(e);
  // Blanking first shows the name field again, as every shift step does.
  blank_slot(e);
  const Point step = kSteps[static_cast<int>(direction)];
  put_tile_area(e, shift(tile, step.x, step.y));
}

}  // namespace mox
