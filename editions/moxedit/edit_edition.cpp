/*
 * Ties the shared editor's tile operations to the entry of SlotTable that CurrentSlot selects.
 * Position and name are looked up there on each call, so changing CurrentSlot redirects them at
 * once. Loading, shifting and slot drawing are handed on to their own functions.
 */
#include "editions/moxedit/edit_edition.h"

#include "canvas/pointer.h"
#include "editions/moxedit/gif_import.h"
#include "editions/moxedit/slots.h"
#include "model/editor.h"
#include "store/load_dialog.h"
#include "transform/shift.h"

namespace mox {

Point EditEdition::tile_origin(const Editor& e) const {
  const TileSlot& slot = e.SlotTable[e.CurrentSlot];
  return {slot.x, slot.y};
}

void EditEdition::palette_number_rejected(Editor&) {}

void EditEdition::set_up_tile_screen(Editor& e) {
  set_up_slots(e);
}

// i and j count from the tile's top left corner: i = 3 in a slot at x 80 draws at x 83. Neither is
// checked against the tile's size.
void EditEdition::plot_tile_pixel(Editor& e, int i, int j, int colour) {
  const Point o = tile_origin(e);
  e.screen.draw_point(kModeReplace, colour, o.x + i, o.y + j);
}

void EditEdition::tile_area_changed(Editor&) {}

std::string EditEdition::tile_name(const Editor& e) const {
  return e.SlotTable[e.CurrentSlot].name;
}

void EditEdition::set_tile_name(Editor& e, const std::string& name) {
  e.SlotTable[e.CurrentSlot].name = name;
}

void EditEdition::load_command(Editor& e, LoadTarget load_mode) {
  // The question is asked for L only; Alt+L goes straight to the dialog.
  run_load_command(e, load_mode, gif_question);
}

void EditEdition::shift_step(Editor& e, ShiftDirection direction) {
  shift_slot_step(e, direction);
}

const char* EditEdition::program_name() const {
  return "moxedit";
}

// These numbers index SlotTable directly, which is why they start at 1.
std::vector<int> EditEdition::slot_numbers(const Editor&) const {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// The reference points into SlotTable, so assigning through it renames the slot; k is not checked.
std::string& EditEdition::slot_name(Editor& e, int k) {
  return e.SlotTable[k].name;
}

// Repainting every slot from its image takes the highlight frame away with
// what it covered; then the frame comes back.
void EditEdition::slots_changed(Editor& e) {
  release_slot(e);
  draw_slot_highlight(e);
}

Programs EditEdition::program() const {
  return kMoxedit;
}

const std::vector<KeyRow>& EditEdition::own_key_rows() const {
  // Built once on the first call, so the returned reference stays valid.
  static const std::vector<KeyRow> rows = {
      {kMoxedit,
       {'1', '2', '3', '4', '5', '6', '7', '8', '9'},
       "1 to 9",
       "make that slot current (laid out as on the keypad)",
       [](Editor& e, int key) {
         PointerHidden hidden(e);
         // The digit's character code becomes the slot number, '7' giving 7; the row's key list
         // keeps it within 1 to 9.
         select_slot(e, key - '0');
       }},
  };
  return rows;
}

}  // namespace mox
