#pragma once

namespace mox {

struct Editor;

// All 256 colours along the bottom: 0 to 127 in the top row, 128 to 255
// below, each 5 by 10 pixels.
void draw_palette_strip(Editor& e);

}  // namespace mox
