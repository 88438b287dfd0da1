/*
 * Converts between a bare Picture and a tile block, whose pixels start after four leading bytes.
 * CurrentSlot is looked up on each call, so changing it between a read and a write changes where
 * the pixels go.
 */
#include "shell/slot_picture.h"

#include <algorithm>

#include "model/edition.h"
#include "model/editor.h"

namespace mox {

Picture slot_picture(Editor& e, int k) {
  Picture p{};
  if (k == e.CurrentSlot) {
    TileImage block{};
    const Point o = e.edition.tile_origin(e);
    e.screen.block_get(o.x, o.y, o.x + kTileSize - 1, o.y + kTileSize - 1, block);
    std::copy_n(block.begin() + 4, p.size(), p.begin());
  } else {
    std::copy_n(e.SlotTable[k].image.begin() + 4, p.size(), p.begin());
  }
  return p;
}

void put_slot_picture(Editor& e, int k, const Picture& p) {
  if (k == e.CurrentSlot) {
    TileImage block{};
    // The extent is stored as size minus one; bytes 1 and 3 stay zero from the initialiser.
    block[0] = kTileSize - 1;
    block[2] = kTileSize - 1;
    std::copy(p.begin(), p.end(), block.begin() + 4);
    const Point o = e.edition.tile_origin(e);
    e.screen.block_put(kModeReplace, o.x, o.y, block);
  } else {
    TileImage& image = e.SlotTable[k].image;
    image[0] = kTileSize - 1;
    image[2] = kTileSize - 1;
    std::copy(p.begin(), p.end(), image.begin() + 4);
  }
}

}  // namespace mox
