/*
 * Places the fixed-size screen in a window and draws it there. Layout gives the scale and offset,
 * and maps window points back to screen pixels. find_damage() bounds what differs between two
 * frames; draw_scaled() clips an area to the screen and the buffer, then picks the draw_rows()
 * variant for the pixel size and scale.
 */
#include "platform/sdl/frame.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace mox::sdl {

namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

// Rounds down for a positive `b`, where plain division rounds towards zero: -1 over 2 gives -1,
// not 0. Otherwise points just left of or above the screen would count as its first pixel.
int floor_div(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// `Scale` is the layout's scale when known at compile time (the common
// small scales of a 32-bit window, whose loops then unroll), else 0.
template <int Bytes, int Scale = 0>
void draw_rows(const uint8_t* indexes, const ColourTable& colours, Rect area, const Layout& layout,
               uint8_t* window_pixels, int pitch) {
  const int s = Scale > 0 ? Scale : layout.scale;
  const int out_w = (area.x2 - area.x1 + 1) * s;
  for (int y = area.y1; y <= area.y2; ++y) {
    uint8_t* first = window_pixels + static_cast<std::ptrdiff_t>(layout.off_y + y * s) * pitch +
                     static_cast<std::ptrdiff_t>(layout.off_x + area.x1 * s) * Bytes;
    uint8_t* out = first;
    const uint8_t* in = indexes + y * kW + area.x1;
    for (int x = area.x1; x <= area.x2; ++x) {
      uint32_t c = colours[*in++];
      for (int r = 0; r < s; ++r) {
        // Copying bytes also suits 3-byte pixels, which do not lie on 32-bit boundaries.
        std::memcpy(out, &c, Bytes);
        out += Bytes;
      }
    }
    // The other rows of a scaled pixel row are copies of the first.
    for (int r = 1; r < s; ++r) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(r) * pitch, first,
                  static_cast<size_t>(out_w) * Bytes);
    }
  }
}

}  // namespace

// A 1500x1000 window gets scale 2 with offsets 110 and 20. In a window smaller than the screen the
// scale stays 1 and the offsets 0, so the right and bottom are cut off.
Layout Layout::fit(int window_w, int window_h) {
  Layout l;
  l.scale = std::max(1, std::min(window_w / kW, window_h / kH));
  l.off_x = std::max(0, (window_w - kW * l.scale) / 2);
  l.off_y = std::max(0, (window_h - kH * l.scale) / 2);
  return l;
}

int Layout::screen_x(int window_x) const {
  return floor_div(window_x - off_x, scale);
}
int Layout::screen_y(int window_y) const {
  return floor_div(window_y - off_y, scale);
}

Rect find_damage(const uint8_t* before, const uint8_t* after) {
  // Starts inside out, so equal frames return an empty rectangle and the first differing row sets
  // every edge.
  Rect r{kW, kH, -1, -1};
  for (int y = 0; y < kH; ++y) {
    const uint8_t* a = before + y * kW;
    const uint8_t* b = after + y * kW;
    if (std::memcmp(a, b, kW) == 0) continue;
    // The scans need no bound: the row is known to differ, so both stop at a differing pixel.
    int left = 0;
    while (a[left] == b[left]) ++left;
    int right = kW - 1;
    while (a[right] == b[right]) --right;
    r.x1 = std::min(r.x1, left);
    r.x2 = std::max(r.x2, right);
    r.y1 = std::min(r.y1, y);
    r.y2 = y;
  }
  return r;
}

void draw_scaled(const uint8_t* indexes, const ColourTable& colours, Rect area,
                 const Layout& layout, const PixelBuffer& out) {
  // A scale of 0 would divide by zero below, and a negative offset would put pixels before the
  // buffer.
  if (layout.scale < 1 || layout.off_x < 0 || layout.off_y < 0) return;
  // Whole screen pixels that fit: 1001 columns at scale 2 and offset 0 hold 500, so the last one
  // drawn is 499.
  const int fit_w = (out.width - layout.off_x) / layout.scale;
  const int fit_h = (out.height - layout.off_y) / layout.scale;
  area.x1 = std::max(area.x1, 0);
  area.y1 = std::max(area.y1, 0);
  area.x2 = std::min({area.x2, kW - 1, fit_w - 1});
  area.y2 = std::min({area.y2, kH - 1, fit_h - 1});
  // draw_rows() checks no bounds itself and relies on this clipping.
  if (area.empty()) return;
  uint8_t* window_pixels = out.pixels;
  const int pitch = out.pitch;
  switch (out.bytes_per_pixel) {
    case 2:
      draw_rows<2>(indexes, colours, area, layout, window_pixels, pitch);
      break;
    case 3:
      draw_rows<3>(indexes, colours, area, layout, window_pixels, pitch);
      break;
    case 4:
      if (layout.scale == 1) {
        draw_rows<4, 1>(indexes, colours, area, layout, window_pixels, pitch);
      } else if (layout.scale == 2) {
        draw_rows<4, 2>(indexes, colours, area, layout, window_pixels, pitch);
      } else {
        draw_rows<4>(indexes, colours, area, layout, window_pixels, pitch);
      }
      break;
    default:
      break;
  }
}

}  // namespace mox::sdl
