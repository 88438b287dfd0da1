#pragma once

#include "model/screen_map.h"

namespace mox {

struct Editor;

// The single tile lives at (411, 151) and is shown three times across and
// three times down from there, so that each change is seen as part of the
// pattern. Copy (0, 0) is the tile itself.
constexpr int kSoloTileX = screen_map::kTiledPreview.x1;
constexpr int kSoloTileY = screen_map::kTiledPreview.y1;
constexpr int kPreviewCopies = 3;

// Copies the tile area into the other eight copies, through WorkTile.
void refresh_tiled_preview(Editor& e);

}  // namespace mox
