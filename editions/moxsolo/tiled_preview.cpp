/*
 * Repeats the tile at the preview's top-left corner over the rest of the 3 by 3 block, by way of
 * WorkTile, whose earlier contents are lost.
 */
#include "editions/moxsolo/tiled_preview.h"

#include "model/editor.h"

namespace mox {

void refresh_tiled_preview(Editor& e) {
  e.screen.block_get(kSoloTileX, kSoloTileY, kSoloTileX + kTileSize - 1, kSoloTileY + kTileSize - 1,
                     e.WorkTile);
  for (int r = 0; r < kPreviewCopies; ++r) {
    for (int c = 0; c < kPreviewCopies; ++c) {
      if (c == 0 && r == 0) continue;
      e.screen.block_put(kModeReplace, kSoloTileX + kTileSize * c, kSoloTileY + kTileSize * r,
                         e.WorkTile);
    }
  }
}

}  // namespace mox
