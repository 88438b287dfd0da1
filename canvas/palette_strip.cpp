/*
 * Paints the strip in one pass over the columns, two colours at a time: column 3 fills x 15 to 19
 * with colour 3 above and 131 below.
 */
#include "canvas/palette_strip.h"

#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

void draw_palette_strip(Editor& e) {
  using namespace screen_map;
  for (int k = 0; k < kStripColoursPerRow; ++k) {
    const int x1 = kStripSwatchWidth * k, x2 = x1 + kStripSwatchWidth - 1;
    e.screen.draw_filled_box(kModeReplace, k, x1, kStripUpperRow.y1, x2, kStripUpperRow.y2);
    e.screen.draw_filled_box(kModeReplace, kStripColoursPerRow + k, x1, kStripLowerRow.y1, x2,
                             kStripLowerRow.y2);
  }
}

}  // namespace mox
