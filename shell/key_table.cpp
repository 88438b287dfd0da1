/*
 * One table of rows ties each key or mouse action to its programs, its key codes, its two help
 * texts and its handler. key_table() gathers the rows of one program in a fixed order, mouse
 * first, then the edition's own, then the shared ones, and the key reference lists them in that
 * order. find_key() searches the same list, so help and behaviour cannot drift apart. Rows without
 * codes are there for the reference alone. The table holds pointers to rows kept elsewhere, so
 * those rows must outlive it.
 */
#include "shell/key_table.h"

#include <algorithm>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/seam_check.h"
#include "colour/blend.h"
#include "colour/colour_prompt.h"
#include "colour/current_colour.h"
#include "colour/cycling.h"
#include "colour/palette_library.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "shell/key_reference.h"
#include "shell/undo.h"
#include "store/clipboard.h"
#include "store/map_view.h"
#include "store/save_dialog.h"
#include "transform/shift.h"

namespace mox {

namespace {

// Runs work with a PointerHidden guard standing; the guard ends with the scope, even when work
// throws. Handlers wrap just the part that needs it, after their own early returns.
template <typename Work>
void hidden(Editor& e, Work work) {
  PointerHidden guard(e);
  work();
}

bool pointer_in_grid(const Editor& e) {
  return screen_map::kGridPointerArea.contains(e.PointerState.x, e.PointerState.y);
}

// The key is not needed here; the parameter is there so that the rows of both programs can name
// this function as their handler.
void shift(Editor& e, int) {
  hidden(e, [&] { shift_mode(e); });
}

// L loads into the tile area; Alt+L only shows the tile enlarged.
void load(Editor& e, int key) {
  const LoadTarget load_mode = key == key::kAltL ? LoadTarget::Preview : LoadTarget::TileArea;
  hidden(e, [&] { e.edition.load_command(e, load_mode); });
}

// Any key but Ctrl+Ins pastes, so a row using this handler should list no codes beyond the two.
void copy_or_paste(Editor& e, int key) {
  hidden(e, [&] { key == key::kCtrlInsert ? copy_tile(e) : paste_tile(e); });
}

// The mouse's lines of the reference, before every key.
const std::vector<KeyRow>& mouse_rows() {
  // Static, because key_table() hands out the addresses of these rows. With no codes find_key()
  // cannot return them, so their null handlers are not reached through a key.
  static const std::vector<KeyRow> rows = {
      {kBothPrograms,
       {},
       "left button",
       "paint a cell; on the colour strip, pick a colour",
       nullptr},
      {kBothPrograms, {}, "right button", "pick the colour under the pointer, anywhere", nullptr},
  };
  return rows;
}

// The keys of both programs, and those of one program whose handlers both
// have, in the reference's order.
const std::vector<KeyRow>& shared_key_rows() {
  using namespace key;
  // The order here is the order on the screen and in --help. A code may stand in two rows when
  // their programs differ, as 'T' does; within one program the first row listing it wins, and a
  // later one would be shown but not run.
  static const std::vector<KeyRow> rows = {
      {kBothPrograms,
       {'F'},
       "F",
       "fill the area of one colour under the pointer",
       [](Editor& e, int) {
         // The key can come with the pointer anywhere on the screen, so positions off the grid are
         // dropped before the pixel position is divided into a cell. The division drops the
         // remainder: every pixel of a cell gives the same column and row.
         if (!pointer_in_grid(e)) return;
         hidden(e, [&] {
           fill_cells(e, e.PointerState.x / screen_map::kCellSize,
                      e.PointerState.y / screen_map::kCellSize);
         });
       }},
      {kBothPrograms,
       {'C'},
       "C",
       "clear the tile",
       [](Editor& e, int) {
         // The name goes with the picture, so the cleared tile starts unnamed.
         e.CurrentFileName.clear();
         hidden(e, [&] { clear_tile(e); });
       }},
      {kBothPrograms,
       {'M'},
       "M",
       "mirror the tile left to right",
       [](Editor& e, int) { hidden(e, [&] { mirror_tile(e); }); }},
      {kBothPrograms,
       {'R'},
       "R",
       "turn the tile a quarter clockwise",
       [](Editor& e, int) { hidden(e, [&] { rotate_tile(e); }); }},
      {kBothPrograms,
       {'E'},
       "E",
       "seam check: mark the jumps, scores on the prompt line",
       [](Editor& e, int) { seam_check(e); },
       Recording::None},
      {kMoxedit,
       {'T'},
       "T",
       "map: this slot and another as terrains, 16 by 12",
       [](Editor& e, int) { map_view(e); },
       Recording::None},
      {kMoxsolo,
       {'T'},
       "T",
       "the tile repeated 16 by 12 over the screen",
       [](Editor& e, int) { map_view(e); },
       Recording::None},
      {kMoxedit, {'*'}, "*", "shift mode: arrows move the tile, Enter or Esc ends", shift},
      // moxsolo has no slots, so the 8 beside * on the keypad shifts too.
      {kMoxsolo,
       {'*', '8'},
       "* or 8",
       "shift mode: arrows move the tile, Enter or Esc ends",
       shift},
      {kBothPrograms,
       {kF1, kF2},
       "F1 F2",
       "red of the current colour down, up",
       [](Editor& e, int k) { step_rgb_key(e, k); }},
      {kBothPrograms,
       {kF3, kF4},
       "F3 F4",
       "green of the current colour down, up",
       [](Editor& e, int k) { step_rgb_key(e, k); }},
      {kBothPrograms,
       {kF5, kF6},
       "F5 F6",
       "blue of the current colour down, up",
       [](Editor& e, int k) { step_rgb_key(e, k); }},
      {kBothPrograms,
       {kShiftF1, kShiftF2, kShiftF3, kShiftF4, kShiftF5, kShiftF6},
       "Shift+F1 to F6",
       "as F1 to F6, eight steps at a time (stops at 0, 63)",
       [](Editor& e, int k) { step_rgb_key(e, k); }},
      {kBothPrograms,
       {'='},
       "=",
       "type the current colour: R G B (0 to 63) or #RRGGBB",
       [](Editor& e, int) { hidden(e, [&] { colour_value_prompt(e); }); }},
      {kBothPrograms,
       {'+', '-'},
       "+ -",
       "next, previous palette (a changed one is stored)",
       [](Editor& e, int k) {
         // The numbers do not wrap round: + on the last palette and - on the first do nothing, and
         // the pointer is not hidden for them.
         if (k == '+' && e.PaletteNumber < Editor::MaxPaletteNumber) {
           hidden(e, [&] { next_palette(e); });
         } else if (k == '-' && e.PaletteNumber > Editor::MinPaletteNumber) {
           hidden(e, [&] { previous_palette(e); });
         }
       }},
      {kBothPrograms,
       {'B'},
       "B",
       "blend: click a first and a last colour",
       [](Editor& e, int) { blend_colours(e); }},
      {kBothPrograms,
       {'P'},
       "P",
       "colour cycling on or off",
       [](Editor& e, int) { toggle_cycling(e); }},
      {kBothPrograms,
       {'<', '>', ',', '.'},
       "< > (or , .)",
       "colour cycling faster, slower",
       [](Editor& e, int k) { k == '<' || k == ',' ? cycle_faster(e) : cycle_slower(e); }},
      {kBothPrograms,
       {'S'},
       "S",
       "save the tile under a name (a replaced tile is kept)",
       [](Editor& e, int) { hidden(e, [&] { save_dialog(e); }); },
       Recording::StepWithoutNames},
      {kMoxedit, {'L'}, "L", "load a tile, browse the catalogue, or import a GIF", load},
      {kMoxsolo, {'L'}, "L", "load a tile by name or browse the catalogue", load},
      // What the load keeps, and the browser's own keys: listed, run by the
      // dialog.
      {kBothPrograms,
       {},
       "L, a typed name",
       "keeps the palette shown; browsing brings the tile's",
       nullptr},
      {kMoxedit,
       {},
       "L, Y (GIF import)",
       "keeps its colour indexes; moxtool import maps colours",
       nullptr},
      {kBothPrograms,
       {},
       "PgUp PgDn Home End",
       "browsing: ten records back, on; the first, the last",
       nullptr},
      {kBothPrograms, {kAltL}, "Alt+L", "show a catalogued tile enlarged, without loading", load},
      // Ctrl+C stays the interrupt, so copy and paste are the PC's own keys.
      {kMoxedit,
       {kCtrlInsert, kShiftInsert},
       "Ctrl+Ins, Shift+Ins",
       "copy the current slot's picture, paste it unnamed",
       copy_or_paste},
      {kMoxsolo,
       {kCtrlInsert, kShiftInsert},
       "Ctrl+Ins, Shift+Ins",
       "copy the tile, paste it unnamed (file .moxclip)",
       copy_or_paste},
      {kBothPrograms,
       {kCtrlZ},
       "Ctrl+Z",
       "undo",
       [](Editor& e, int) { undo_command(e); },
       Recording::None},
      {kBothPrograms,
       {kCtrlY, kCtrlShiftZ},
       "Ctrl+Y, Ctrl+Shift+Z",
       "redo",
       [](Editor& e, int) { redo_command(e); },
       Recording::None},
      {kBothPrograms,
       {'H', '?'},
       "H or ?",
       "this key reference",
       [](Editor& e, int) { show_key_reference(e); },
       Recording::None},
      {kBothPrograms,
       {kEsc},
       "Esc",
       "leave (changed palette stored, unsaved work kept)",
       kLeaveEditor},
  };
  return rows;
}

void add_rows(std::vector<const KeyRow*>& table, const std::vector<KeyRow>& rows,
              unsigned program) {
  for (const KeyRow& row : rows) {
    // programs is a set of bits, so a row for both programs passes for either. The loop variable
    // must stay a reference: the address of a copy would be dead after the step.
    if ((row.programs & program) != 0) table.push_back(&row);
  }
}

}  // namespace

std::vector<const KeyRow*> key_table(const Edition& edition) {
  std::vector<const KeyRow*> table;
  add_rows(table, mouse_rows(), edition.program());
  // The edition's rows come before the shared ones, so an edition that lists a shared code takes
  // that key over. They too are kept by address and have to live on after this call.
  add_rows(table, edition.own_key_rows(), edition.program());
  add_rows(table, shared_key_rows(), edition.program());
  return table;
}

// Gives the first row that lists the key, or null when none does, which the caller has to check.
// Codes are compared exactly: the shared rows list 'F', so 'f' does not find the fill. In moxsolo
// '8' reaches the shift row unless an own row claims it first; in moxedit no shared row lists it.
const KeyRow* find_key(const Edition& edition, int key) {
  for (const KeyRow* row : key_table(edition)) {
    if (std::find(row->codes.begin(), row->codes.end(), key) != row->codes.end()) return row;
  }
  return nullptr;
}

}  // namespace mox
