#include "shell/main_loop.h"

#include <cstdlib>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "colour/current_colour.h"
#include "colour/cycling.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kDragLimit = 10;

void set_cell_from(Editor& e, int x, int y) {
  e.CellX = 10 * (x / 10) + 1;
  e.CellY = 10 * (y / 10) + 1;
}

// At most one cell of movement per pass in each direction, so a fast stroke
// still paints a connected chain of cells.
int limit_drag(int to, int from) {
  if (std::abs(to - from) <= kDragLimit) return to;
  return to > from ? from + kDragLimit : from - kDragLimit;
}

}  // namespace

void update_pointer(Editor& e) {
  PointerHidden hidden(e);
  MouseState& m = e.mouse;
  switch (m.buttons) {
    case 0:
      set_cell_from(e, m.x, m.y);
      if (e.PointerState.buttons != 0) {
        // Setting the range centres the mouse: put it back where it was.
        e.backend.mouse_set_range(0, 0, 639, 479);
        e.backend.mouse_move_to(m.x, m.y);
      }
      break;
    case kLeft: {
      const int x = limit_drag(m.x, e.PointerState.x);
      if (x != m.x) {
        m.x = x;
        e.backend.mouse_move_to(m.x, m.y);
      }
      const int y = limit_drag(m.y, e.PointerState.y);
      if (y != m.y) {
        m.y = y;
        e.backend.mouse_move_to(m.x, m.y);
      }
      set_cell_from(e, m.x, m.y);
      if (m.x < 400 && m.y < 400) {
        e.backend.mouse_set_range(0, 0, 398, 398);
        e.backend.mouse_move_to(m.x, m.y);
      }
      if (m.y > 460) {
        pick_colour(e, m.x, m.y);
        show_current_colour(e);
      } else if (e.CellX < 400 && e.CellY < 400) {
        plot_cell(e, e.CellX, e.CellY);
      }
      break;
    }
    case kRight:
      set_cell_from(e, m.x, m.y);
      pick_colour(e, m.x, m.y);
      show_current_colour(e);
      break;
    default:
      break;
  }
  draw_cell_readout(e);
  e.PointerState = m;
}

bool main_loop_pass(Editor& e) {
  e.mouse = e.backend.mouse_status();
  const int key = key::upper(e.backend.read_key());
  cycle_tick(e);
  if (key != key::kNone && !dispatch_key(e, key)) return false;
  if (!(e.mouse == e.PointerState)) update_pointer(e);
  return true;
}

void run_main_loop(Editor& e) {
  while (main_loop_pass(e)) {
  }
}

}  // namespace mox
