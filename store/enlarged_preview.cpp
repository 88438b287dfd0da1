/*
 * Draws a stored tile straight onto the screen, small and enlarged, passing it through the shared
 * WorkTile and never through the tile area. CurrentFileName says which file to read and is
 * overwritten at the end, so a caller sets it before each call.
 */
#include "store/enlarged_preview.h"

#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "store/tile_file.h"

namespace mox {

namespace {

using screen_map::kEnlargedPreview;
using screen_map::kEnlargedScale;
using screen_map::kPreviewTile;

// The squares cover part of the small tile, so they are drawn from the
// tile itself, not from the screen.
void draw_enlarged_preview(Editor& e, const Tile& tile) {
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      const int colour = tile.at(c, r);
      const int x = kEnlargedPreview.x1 + kEnlargedScale * c;
      const int y = kEnlargedPreview.y1 + kEnlargedScale * r;
      // Both corners belong to the box, hence the - 1: at scale 3 from x 410, column 39 fills 527
      // to 529.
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
  read_tile_file(e, e.CurrentFileName);
  const Tile tile = block_tile(e.WorkTile);
  put_tile_on_screen(e.screen, kPreviewTile, tile);
  draw_enlarged_preview(e, tile);
  // Must run before the next line, which replaces the name shown here.
  draw_status(e, e.CurrentFileName, screen_map::kPreviewName.x, screen_map::kPreviewName.y);
  e.CurrentFileName = name_on_entry;
}

}  // namespace mox
