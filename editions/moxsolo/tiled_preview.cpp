#include "editions/moxsolo/tiled_preview.h"

#include "canvas/tile_area.h"
#include "model/editor.h"

namespace mox {

void refresh_tiled_preview(Editor& e) {
  // The copies are made through WorkTile, which keeps the tile afterwards.
  const Tile tile = tile_area(e);
  e.WorkTile = tile_block(tile);
  for (int r = 0; r < kPreviewCopies; ++r) {
    for (int c = 0; c < kPreviewCopies; ++c) {
      if (c == 0 && r == 0) continue;
      put_tile_on_screen(e.screen, {kSoloTileX + kTileSize * c, kSoloTileY + kTileSize * r}, tile);
    }
  }
}

}  // namespace mox
