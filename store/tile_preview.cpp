/*
 * Loads the tile named by CurrentFileName, shows it enlarged three times with its name, then puts
 * the earlier name back.
 */
#include "store/tile_preview.h"

#include "canvas/text.h"
#include "model/editor.h"
#include "store/tile_file.h"

namespace mox {

namespace {

constexpr int kTileX = 490, kTileY = 360;
constexpr int kPreviewX = 410, kPreviewY = 280;
constexpr int kScale = 3;

}  // namespace

// Row by row, every pixel of the tile is read before a square covers it.
void draw_preview(Editor& e) {
  // The squares never overtake the reading: column 30 is read at x 520 and covers 500 to 502, and
  // column 39 is read at 529, the end of its own square.
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      const int colour = e.screen.get_point(kTileX + c, kTileY + r);
      const int x = kPreviewX + kScale * c, y = kPreviewY + kScale * r;
      e.screen.draw_filled_box(kModeReplace, colour, x, y, x + kScale - 1, y + kScale - 1);
    }
  }
}

void preview_tile(Editor& e, const std::string& name_on_entry) {
  e.screen.draw_filled_box(kModeReplace, 0, 410, 290, 530, 410);
  read_tile_file(e, e.CurrentFileName);
  e.screen.block_put(kModeReplace, kTileX, kTileY, e.WorkTile);
  draw_preview(e);
  draw_status(e, e.CurrentFileName, 440, 400);
  e.CurrentFileName = name_on_entry;
}

}  // namespace mox
