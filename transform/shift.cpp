#include "transform/shift.h"

#include <array>
#include <cstdint>

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/window_title.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

// Keys typed ahead while the mode ends are thrown away rather than run as
// editing commands once the main loop reads again.
constexpr int kDiscardedReads = 7;

// One step, in tile coordinates: the wrapping line starts at (line_x,
// line_y) and runs along (dx, dy); the rest of the tile, (x1, y1)-(x2, y2),
// moves as one block to (put_x, put_y); the line comes back in at the
// opposite edge starting at (to_x, to_y).
struct StepPlan {
  int line_x, line_y, dx, dy;
  int x1, y1, x2, y2;
  int put_x, put_y;
  int to_x, to_y;
};

constexpr StepPlan plan_for(ShiftDirection direction) {
  switch (direction) {
    case ShiftDirection::Up:
      return {0, 0, 1, 0, 0, 1, 39, 39, 0, 0, 0, 39};
    case ShiftDirection::Down:
      return {0, 39, 1, 0, 0, 0, 39, 38, 0, 1, 0, 0};
    case ShiftDirection::Left:
      return {0, 0, 0, 1, 1, 0, 39, 39, 0, 0, 39, 0};
    case ShiftDirection::Right:
      return {39, 0, 0, 1, 0, 0, 38, 39, 1, 0, 0, 0};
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
  const StepPlan p = plan_for(direction);
  const Point o = e.edition.tile_origin(e);
  std::array<uint16_t, kTileSize> line{};
  for (int i = 0; i < kTileSize; ++i) {
    line[i] = static_cast<uint16_t>(
        e.screen.get_point(o.x + p.line_x + i * p.dx, o.y + p.line_y + i * p.dy));
  }
  // Large enough for a 40 by 39 or 39 by 40 block.
  std::array<uint8_t, 4 + kTileSize*(kTileSize - 1)> block{};
  e.screen.block_get(o.x + p.x1, o.y + p.y1, o.x + p.x2, o.y + p.y2, block);
  blank_slot(e);
  e.screen.block_put(kModeReplace, o.x + p.put_x, o.y + p.put_y, block);
  for (int i = 0; i < kTileSize; ++i) {
    e.screen.draw_point(kModeReplace, line[i], o.x + p.to_x + i * p.dx, o.y + p.to_y + i * p.dy);
  }
}

}  // namespace mox
