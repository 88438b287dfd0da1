#include "shell/main_loop.h"

#include <cstdlib>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/seam_check.h"
#include "canvas/text.h"
#include "canvas/window_title.h"
#include "colour/current_colour.h"
#include "colour/cycling.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "shell/key_table.h"
#include "shell/recovery.h"
#include "shell/undo.h"

namespace mox {

namespace {

constexpr int kDragLimit = 10;
// The longest note on the prompt line: "Old " and "kept: moxtool versions "
// with two names of 8.
constexpr int kPromptNoteBlanks = 44;

// The mouse never reports positions off the screen, so only the far sides
// of the grid bound these tests.
bool over_grid(int x, int y) {
  return x <= screen_map::kGridPointerArea.x2 && y <= screen_map::kGridPointerArea.y2;
}

// At most one cell of movement per pass in each direction, so a fast stroke
// still paints a connected chain of cells.
int limit_drag(int to, int from) {
  if (std::abs(to - from) <= kDragLimit) return to;
  return to > from ? from + kDragLimit : from - kDragLimit;
}

// A key command, with what it changed recorded as a step. False for Esc.
bool run_key(Editor& e, int key) {
  // Whatever was painted up to here is one step, and the key comes after.
  end_stroke(e);
  // Only the same F key again joins the colour step before it.
  e.history.note_key(key);
  const KeyRow* row = find_key(e.edition, key);
  if (row == nullptr) return true;
  if (row->run == kLeaveEditor) return false;
  if (row->recording == Recording::None) {
    row->run(e, key);
  } else {
    run_recorded(e, key, row->recording == Recording::Step, [&] { row->run(e, key); });
  }
  return true;
}

// The mouse part of a pass: pointer, drag limit, confinement, painting.
void update_pointer(Editor& e) {
  PointerHidden hidden(e);
  MouseState& m = e.mouse_now;
  // A stroke starts from the picture before its first cell.
  if (m.buttons == kLeftButton) begin_stroke(e);
  switch (m.buttons) {
    case 0:
      set_cell_from(e, m.x, m.y);
      if (e.PointerState.buttons != 0) {
        // Setting the range centres the mouse: put it back where it was.
        e.backend.mouse_set_range(screen_map::kScreen.x1, screen_map::kScreen.y1,
                                  screen_map::kScreen.x2, screen_map::kScreen.y2);
        e.backend.mouse_move_to(m.x, m.y);
      }
      break;
    case kLeftButton: {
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
      if (over_grid(m.x, m.y)) {
        const Rect& r = screen_map::kPaintingRange;
        e.backend.mouse_set_range(r.x1, r.y1, r.x2, r.y2);
        e.backend.mouse_move_to(m.x, m.y);
      }
      if (m.y > screen_map::kStripUpperRow.y1) {
        pick_colour(e, m.x, m.y);
        show_current_colour(e);
      } else if (over_grid(e.CellX, e.CellY)) {
        plot_cell(e, e.CellX, e.CellY);
      }
      break;
    }
    case kRightButton:
      set_cell_from(e, m.x, m.y);
      pick_colour(e, m.x, m.y);
      show_current_colour(e);
      break;
    default:
      break;
  }
  draw_cell_readout(e);
  const bool buttons_were_held = e.PointerState.buttons != 0;
  e.PointerState = m;
  if (m.buttons != kLeftButton) end_stroke(e);
  if (m.buttons != 0) {
    note_unsaved_work_while_painting(e);
  } else if (buttons_were_held) {
    note_unsaved_work(e);
  }
}

// The note a save left on the prompt line goes at the next key.
void wipe_prompt_note(Editor& e) {
  if (!e.prompt_note_shown) return;
  PointerHidden hidden(e);
  wipe_prompt(e, kPromptNoteBlanks);
  e.prompt_note_shown = false;
}

// The click that ended a blend is still down when the main loop reads the
// mouse again: it neither paints nor picks. The pointer follows the mouse
// as with no button, until every button has been released.
void ignore_buttons_held_from_blend(Editor& e) {
  if (!e.buttons_held_from_blend) return;
  if (e.mouse_now.buttons == 0) {
    e.buttons_held_from_blend = false;
  } else {
    e.mouse_now.buttons = 0;
  }
}

// One pass; returns false when Esc asks to leave.
bool main_loop_pass(Editor& e) {
  e.mouse_now = e.backend.mouse_status();
  ignore_buttons_held_from_blend(e);
  const int key = key::upper(e.backend.read_key());
  cycle_tick(e);
  // The seam check's marks go before a key or a click does anything.
  if (key != key::kNone ||
      (e.mouse_now.buttons != 0 && e.mouse_now.buttons != e.PointerState.buttons)) {
    end_seam_check(e);
  }
  if (key != key::kNone) {
    wipe_prompt_note(e);
    if (!run_key(e, key)) return false;
    update_window_title(e);
    PointerHidden hidden(e);
    note_unsaved_work(e);
  }
  if (!(e.mouse_now == e.PointerState)) update_pointer(e);
  return true;
}

}  // namespace

void run_main_loop(Editor& e) {
  update_window_title(e);
  tell_backend_whether_passes_count(e);
  while (main_loop_pass(e)) {
  }
}

}  // namespace mox
