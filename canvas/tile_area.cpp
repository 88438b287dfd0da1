/*
 * Moves tiles between screen pixels and Tile values; the slot functions pick between the screen
 * and SlotTable by comparing k with CurrentSlot.
 */
#include "canvas/tile_area.h"

#include "model/edition.h"
#include "model/editor.h"

namespace mox {

Tile tile_on_screen(const Screen& screen, Point origin) {
  TileImage block{};
  // Both corners are inclusive, hence the minus 1: from x 80 a 40-pixel tile ends at 119.
  screen.block_get(origin.x, origin.y, origin.x + kTileSize - 1, origin.y + kTileSize - 1, block);
  return block_tile(block);
}

void put_tile_on_screen(Screen& screen, Point origin, const Tile& tile) {
  screen.block_put(kModeReplace, origin.x, origin.y, tile_block(tile));
}

Tile tile_area(const Editor& e) {
  return tile_on_screen(e.screen, e.edition.tile_origin(e));
}

void put_tile_area(Editor& e, const Tile& tile) {
  put_tile_on_screen(e.screen, e.edition.tile_origin(e), tile);
}

Tile slot_picture(const Editor& e, int k) {
  return k == e.CurrentSlot ? tile_area(e) : e.SlotTable[k].image;
}

void put_slot_picture(Editor& e, int k, const Tile& p) {
  if (k == e.CurrentSlot) {
    put_tile_area(e, p);
  } else {
    // Only the stored image changes; nothing is drawn here.
    e.SlotTable[k].image = p;
  }
}

}  // namespace mox
