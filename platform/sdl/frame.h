#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/screen.h"

namespace mox::sdl {

// Where the 640x480 screen lies in a window: a whole-number scale and the
// offset of its top-left corner (the rest is black letterbox).
struct Layout {
  int scale = 1;
  int off_x = 0;
  int off_y = 0;

  // The largest whole scale (at least 1) that fits, centred.
  static Layout fit(int window_w, int window_h);

  // Screen pixel under a window point; may lie off the screen.
  int screen_x(int window_x) const;
  int screen_y(int window_y) const;
  // Window point in the middle of a screen pixel.
  int window_x(int screen_x) const { return off_x + screen_x * scale + scale / 2; }
  int window_y(int screen_y) const { return off_y + screen_y * scale + scale / 2; }

  bool operator==(const Layout&) const = default;
};

// The smallest rectangle holding every pixel that differs between two
// 640x480 frames of colour indexes.
Rect find_damage(const uint8_t* before, const uint8_t* after);

// The 32-bit window colours for a register file of 256 six-bit triples.
using ColourTable = std::array<uint32_t, 256>;

// A window's pixel buffer: `bytes_per_pixel` is 2, 3 or 4, and each pixel
// holds the low bytes of its colour table entry in memory order.
struct PixelBuffer {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int bytes_per_pixel = 4;
};

// Writes `area` of the screen, scaled and offset by `layout`, into `out`.
// Screen pixels that do not fit wholly in the buffer are left out.
void draw_scaled(const uint8_t* indexes, const ColourTable& colours, Rect area,
                 const Layout& layout, const PixelBuffer& out);

}  // namespace mox::sdl
