/*
 * Keeps nine tiles in step between the screen and their image buffers while one of them is
 * current. Set-up places the slots and reads their pictures from the screen. A change of slot
 * saves the old picture, repaints the others, then rebuilds the highlight, grid and name field for
 * the new one.
 */
#include "editions/moxedit/slots.h"

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

void set_up_slots(Editor& e) {
  for (int k = 1; k <= 9; ++k) {
    const Point p = screen_map::slot_origin(k);
    e.SlotTable[k].x = p.x;
    e.SlotTable[k].y = p.y;
  }
  e.CurrentSlot = 7;
  for (int k = 1; k <= 9; ++k) {
    TileSlot& slot = e.SlotTable[k];
    slot.image = tile_on_screen(e.screen, {slot.x, slot.y});
    slot.name.clear();
  }
  draw_slot_highlight(e);
  draw_grid_frame(e);
  draw_name_field(e, e.SlotTable[e.CurrentSlot].name);
}

void release_slot(Editor& e) {
  const Rect& f = screen_map::kSlotBlockFrame;
  e.screen.draw_box(kModeReplace, 0, f.x1, f.y1, f.x2, f.y2);
  for (int k = 1; k <= 9; ++k) {
    TileSlot& slot = e.SlotTable[k];
    if (k == e.CurrentSlot) {
      slot.image = tile_on_screen(e.screen, {slot.x, slot.y});
    } else {
      put_tile_on_screen(e.screen, {slot.x, slot.y}, slot.image);
    }
  }
}

void select_slot(Editor& e, int k) {
  // Must come before CurrentSlot changes, since release_slot reads the screen only for the slot
  // that is current then.
  release_slot(e);
  e.CurrentSlot = k;
  draw_slot_highlight(e);
  redraw_grid_from_slot(e);
  draw_name_field(e, e.SlotTable[k].name);
}

void draw_slot_highlight(Editor& e) {
  const TileSlot& slot = e.SlotTable[e.CurrentSlot];
  e.screen.draw_box(kModeReplace, e.InterfaceColour, slot.x - 1, slot.y - 1, slot.x + kTileSize,
                    slot.y + kTileSize);
}

}  // namespace mox
