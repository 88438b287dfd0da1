#include "editions/moxedit/slots.h"

#include "canvas/grid.h"
#include "canvas/text.h"
#include "model/editor.h"

namespace mox {

namespace {

struct SlotPosition {
  int k, x, y;
};

constexpr SlotPosition kSlotPositions[] = {
    {7, 411, 151}, {8, 451, 151}, {9, 491, 151}, {4, 411, 191}, {5, 451, 191},
    {6, 491, 191}, {1, 411, 231}, {2, 451, 231}, {3, 491, 231},
};

}  // namespace

void set_up_slots(Editor& e) {
  for (const auto& p : kSlotPositions) {
    e.SlotTable[p.k].x = p.x;
    e.SlotTable[p.k].y = p.y;
  }
  e.CurrentSlot = 7;
  for (int k = 1; k <= 9; ++k) {
    TileSlot& slot = e.SlotTable[k];
    e.screen.block_get(slot.x, slot.y, slot.x + 39, slot.y + 39, slot.image);
    slot.name.clear();
  }
  draw_slot_highlight(e);
  draw_grid_frame(e);
  draw_name_field(e, e.CurrentFileName);
}

void release_slot(Editor& e) {
  e.screen.draw_box(kModeReplace, 0, 410, 150, 531, 271);
  for (int k = 1; k <= 9; ++k) {
    TileSlot& slot = e.SlotTable[k];
    if (k == e.CurrentSlot) {
      e.screen.block_get(slot.x, slot.y, slot.x + 39, slot.y + 39, slot.image);
    } else {
      e.screen.block_put(kModeReplace, slot.x, slot.y, slot.image);
    }
  }
}

void select_slot(Editor& e, int k) {
  release_slot(e);
  e.CurrentSlot = k;
  draw_slot_highlight(e);
  redraw_grid_from_slot(e);
  draw_name_field(e, e.SlotTable[k].name);
}

void draw_slot_highlight(Editor& e) {
  const TileSlot& slot = e.SlotTable[e.CurrentSlot];
  e.screen.draw_box(kModeReplace, e.InterfaceColour, slot.x - 1, slot.y - 1, slot.x + 40,
                    slot.y + 40);
}

}  // namespace mox
