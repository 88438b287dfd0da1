/*
 * Previews a tile using the screen as its source: the file is read into WorkTile, put down at
 * normal size, then enlarged pixel by pixel over itself.
 */
#include "store/enlarged_preview.h"

#include "canvas/text.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "store/tile_file.h"

namespace mox {

namespace {

using screen_map::kEnlargedPreview;
using screen_map::kEnlargedScale;
using screen_map::kPreviewTile;

// Row by row, every pixel of the tile is read before a square covers it.
void draw_enlarged_preview(Editor& e) {
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      // The small tile fills the area's lower right corner, so squares catch up with it only at
      // the end: column 39 is read at x 529 and its square covers 527 to 529.
      const int colour = e.screen.get_point(kPreviewTile.x + c, kPreviewTile.y + r);
      const int x = kEnlargedPreview.x1 + kEnlargedScale * c;
      const int y = kEnlargedPreview.y1 + kEnlargedScale * r;
      e.screen.draw_filled_box(kModeReplace, colour, x, y, x + kEnlargedScale - 1,
                               y + kEnlargedScale - 1);
    }
  }
}

}  // namespace

void clear_enlarged_preview(Editor& e) {
  const Rect& r = screen_map::kPreviewClear;
  e.screen.draw_filled_box(kModeReplace, 0, r.x1, r.y1, r.x2, r.y2);
}

void show_enlarged_preview(Editor& e, const std::string& name_on_entry) {
  clear_enlarged_preview(e);
  // If this throws, the area is already blank and CurrentFileName is not restored.
  read_tile_file(e, e.CurrentFileName);
  e.screen.block_put(kModeReplace, kPreviewTile.x, kPreviewTile.y, e.WorkTile);
  draw_enlarged_preview(e);
  draw_status(e, e.CurrentFileName, screen_map::kPreviewName.x, screen_map::kPreviewName.y);
  e.CurrentFileName = name_on_entry;
}

}  // namespace mox
