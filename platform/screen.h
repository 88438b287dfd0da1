#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/colour_stretch.h"
#include "platform/palette.h"

namespace mox {

// Drawing modes: 1 replaces pixels, 2 combines them by exclusive-or.
constexpr int kModeReplace = 1;
constexpr int kModeXor = 2;

// The software screen the editor draws on: 640x480 colour indexes and the
// display's 256 colour registers of six-bit red, green and blue. Every range
// includes both ends; all drawing (block_get too) is clipped to the view.
// Block buffers use the tile layout: width-1 and height-1 as little-endian
// 16-bit words, then the pixels row by row.
class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Screen();

  void draw_point(int mode, int colour, int x, int y);
  int get_point(int x, int y) const;
  void draw_line(int mode, int colour, int x1, int y1, int x2, int y2);
  void draw_box(int mode, int colour, int x1, int y1, int x2, int y2);
  void draw_filled_box(int mode, int colour, int x1, int y1, int x2, int y2);
  // Replaces the side-connected area of colour `old_colour` that holds (x, y).
  void fill_region(int x, int y, int old_colour, int new_colour);
  void fill_screen(int colour);
  // Copies the rectangle into `block`; pixels outside the view read as 0.
  void block_get(int x1, int y1, int x2, int y2, std::span<uint8_t> block) const;
  void block_put(int mode, int x, int y, std::span<const uint8_t> block);
  // Opaque text in the built-in 8x14 font; past 1024 pixels it is cut.
  void draw_text(int mode, int colour, int background, std::string_view text, int x, int y);

  // Palette buffers hold red, green, blue per entry; entries first..last use
  // bytes 3*first to 3*last+2 and nothing else is touched.
  void palette_get(std::span<uint8_t> palette, int first, int last) const;
  void palette_set(std::span<const uint8_t> palette, int first, int last);
  // Sends entries first..last moved up by `step` (the top ones wrapping to
  // `first`) to the display; the buffer itself is left as it is.
  void palette_rotate(std::span<const uint8_t> palette, int first, int last, int step);

  void set_view(int x1, int y1, int x2, int y2);

  // For the backends: what to show, and counters that change on every change.
  const uint8_t* pixels() const { return pixels_.data(); }
  const uint8_t* registers() const { return registers_.data(); }
  uint64_t pixel_generation() const { return pixel_generation_; }
  uint64_t palette_generation() const { return palette_generation_; }

 private:
  bool in_view(int x, int y) const {
    return x >= view_x1_ && x <= view_x2_ && y >= view_y1_ && y <= view_y2_;
  }
  void plot(int mode, int colour, int x, int y);

  std::array<uint8_t, kWidth * kHeight> pixels_{};
  Palette registers_{};
  int view_x1_ = 0, view_y1_ = 0, view_x2_ = kWidth - 1, view_y2_ = kHeight - 1;
  uint64_t pixel_generation_ = 0;
  uint64_t palette_generation_ = 0;
};

}  // namespace mox
