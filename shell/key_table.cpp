#include "shell/key_table.h"

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "colour/blend.h"
#include "colour/current_colour.h"
#include "colour/cycling.h"
#include "colour/palette_library.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "shell/key_reference.h"
#include "shell/undo.h"
#include "store/save_dialog.h"
#include "transform/mirror_rotate.h"
#include "transform/shift.h"

namespace mox {

namespace {

template <typename Work>
void hidden(Editor& e, Work work) {
  PointerHidden guard(e);
  work();
}

bool pointer_in_grid(const Editor& e) {
  return screen_map::kGridPointerArea.contains(e.PointerState.x, e.PointerState.y);
}

}  // namespace

bool dispatch_key(Editor& e, int key) {
  if (key == key::kEsc) return false;
  if (e.edition.handle_key(e, key)) return true;
  switch (key) {
    case ',':
    case '<':
      cycle_faster(e);
      break;
    case '.':
    case '>':
      cycle_slower(e);
      break;
    case 'P':
      toggle_cycling(e);
      break;
    case 'C':
      e.CurrentFileName.clear();
      hidden(e, [&] { clear_tile(e); });
      break;
    case 'B':
      blend_colours(e);
      break;
    case 'M':
      hidden(e, [&] { mirror_tile(e); });
      break;
    case 'R':
      hidden(e, [&] { rotate_tile(e); });
      break;
    case '*':
      hidden(e, [&] { shift_mode(e); });
      break;
    case '+':
      if (e.PaletteNumber < Editor::MaxPaletteNumber) hidden(e, [&] { next_palette(e); });
      break;
    case '-':
      if (e.PaletteNumber > Editor::MinPaletteNumber) hidden(e, [&] { previous_palette(e); });
      break;
    case 'F':
      if (pointer_in_grid(e)) {
        hidden(e, [&] {
          fill_cells(e, e.PointerState.x / screen_map::kCellSize,
                     e.PointerState.y / screen_map::kCellSize);
        });
      }
      break;
    case 'S':
      hidden(e, [&] { save_dialog(e); });
      break;
    case 'L':
      e.LoadMode = LoadTarget::TileArea;
      hidden(e, [&] { e.edition.load_command(e); });
      break;
    case key::kAltL:
      e.LoadMode = LoadTarget::Preview;
      hidden(e, [&] { e.edition.load_command(e); });
      break;
    case key::kCtrlZ:
      undo_command(e);
      break;
    case key::kCtrlY:
    case key::kCtrlShiftZ:
      redo_command(e);
      break;
    case 'H':
    case '?':
      show_key_reference(e);
      break;
    default:
      step_rgb_key(e, key);
      break;
  }
  return true;
}

}  // namespace mox
