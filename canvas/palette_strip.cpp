#include "canvas/palette_strip.h"

#include "model/editor.h"

namespace mox {

void draw_palette_strip(Editor& e) {
  for (int k = 0; k < 128; ++k) {
    e.screen.draw_filled_box(kModeReplace, k, 5 * k, 460, 5 * k + 4, 469);
    e.screen.draw_filled_box(kModeReplace, 128 + k, 5 * k, 470, 5 * k + 4, 479);
  }
}

}  // namespace mox
