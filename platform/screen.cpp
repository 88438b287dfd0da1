/*
 * Draws into an array of colour indexes and keeps the colour registers beside it, both in memory
 * only. Most drawing goes through plot, which drops pixels outside the view; filled boxes and
 * region fills limit their coordinates themselves and write directly. Each finished drawing call
 * raises the pixel generation once, and palette writes raise a counter of their own, so a backend
 * can compare counters instead of contents. The view set by set_view is what keeps array indexes
 * in bounds.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/font8x14.h"

namespace mox {

namespace {

constexpr int kFontWidth = 8;
constexpr int kFontHeight = 14;
constexpr int kTextLimitPixels = 1024;

// Low byte first: the bytes 44 and 1 give 44 + 256 = 300.
int block_word(std::span<const uint8_t> block, int offset) {
  return block[offset] | (block[offset + 1] << 8);
}

}  // namespace

Screen::Screen() = default;

// Leaves the generation alone, so that a shape of many pixels counts as one change; the public
// callers raise it.
void Screen::plot(int mode, int colour, int x, int y) {
  if (!in_view(x, y)) return;
  uint8_t& p = pixels_[y * kWidth + x];
  p = mode == kModeXor ? static_cast<uint8_t>(p ^ colour) : static_cast<uint8_t>(colour);
}

void Screen::draw_point(int mode, int colour, int x, int y) {
  plot(mode, colour, x, y);
  ++pixel_generation_;
}

int Screen::get_point(int x, int y) const {
  if (!in_view(x, y)) return 0;
  return pixels_[y * kWidth + x];
}

// Bresenham's algorithm for all directions: dy is kept negative, and err tells which axis is due
// for a step. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1),
// (3,1). Both ends are drawn, and no pixel twice, so a second exclusive-or line erases the first.
void Screen::draw_line(int mode, int colour, int x1, int y1, int x2, int y2) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(mode, colour, x1, y1);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  ++pixel_generation_;
}

void Screen::draw_box(int mode, int colour, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Each outline pixel is drawn once, so exclusive-or outlines undo cleanly.
  for (int x = x1; x <= x2; ++x) {
    plot(mode, colour, x, y1);
    if (y2 != y1) plot(mode, colour, x, y2);
  }
  // The corners belong to the rows above, so the sides start one pixel in.
  for (int y = y1 + 1; y < y2; ++y) {
    plot(mode, colour, x1, y);
    if (x2 != x1) plot(mode, colour, x2, y);
  }
  ++pixel_generation_;
}

void Screen::draw_filled_box(int mode, int colour, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clipping once here spares a test per pixel. A box wholly outside the view ends up with its
  // bounds crossed, and the loops do nothing.
  x1 = std::max(x1, view_x1_);
  x2 = std::min(x2, view_x2_);
  y1 = std::max(y1, view_y1_);
  y2 = std::min(y2, view_y2_);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = &pixels_[y * kWidth];
    for (int x = x1; x <= x2; ++x) {
      row[x] =
          mode == kModeXor ? static_cast<uint8_t>(row[x] ^ colour) : static_cast<uint8_t>(colour);
    }
  }
  ++pixel_generation_;
}

namespace {

// Scanline flood fill over the pixels for which `inside` holds, within the
// rectangle; `paint` must make a pixel stop being inside.
template <typename Inside, typename Paint>
void scanline_fill(int x, int y, int x1, int y1, int x2, int y2, Inside inside, Paint paint) {
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A pixel can be stacked from several neighbouring runs and painted before its turn comes, so
    // it is tested again.
    if (!inside(sx, sy)) continue;
    int left = sx;
    while (left > x1 && inside(left - 1, sy)) --left;
    int right = sx;
    while (right < x2 && inside(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) paint(px, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < y1 || ny > y2) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        bool in = inside(px, ny);
        // One seed per unbroken run is enough, because the run is widened to both sides when it is
        // popped.
        if (in && !in_run) stack.emplace_back(px, ny);
        in_run = in;
      }
    }
  }
}

}  // namespace

void Screen::fill_region(int x, int y, int old_colour, int new_colour) {
  // With equal colours painting would not take a pixel out of the area, and the fill would never
  // end.
  if (!in_view(x, y) || old_colour == new_colour) return;
  if (pixels_[y * kWidth + x] != old_colour) return;
  auto inside = [&](int px, int py) { return pixels_[py * kWidth + px] == old_colour; };
  auto paint = [&](int px, int py) {
    pixels_[py * kWidth + px] = static_cast<uint8_t>(new_colour);
  };
  scanline_fill(x, y, view_x1_, view_y1_, view_x2_, view_y2_, inside, paint);
  ++pixel_generation_;
}

// Goes through the box fill, so pixels outside the current view keep their colour.
void Screen::fill_screen(int colour) {
  draw_filled_box(kModeReplace, colour, 0, 0, kWidth - 1, kHeight - 1);
}

void Screen::block_get(int x1, int y1, int x2, int y2, std::span<uint8_t> block) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  // A buffer too small for the rectangle gets only the rows that fit.
  if (block.size() < 4) return;
  // The header takes 4 bytes: a 16 by 16 rectangle with a 100-byte buffer gets 96 / 16 = 6 rows,
  // and the height word then says 5, matching what is stored.
  h = std::min<int>(h, static_cast<int>((block.size() - 4) / static_cast<size_t>(w)));
  if (h < 1) return;
  block[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  block[1] = static_cast<uint8_t>((w - 1) >> 8);
  block[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  block[3] = static_cast<uint8_t>((h - 1) >> 8);
  uint8_t* out = block.data() + 4;
  for (int y = y1; y < y1 + h; ++y) {
    for (int x = x1; x <= x2; ++x) *out++ = static_cast<uint8_t>(get_point(x, y));
  }
}

void Screen::block_put(int mode, int x, int y, std::span<const uint8_t> block) {
  if (block.size() < 4) return;
  int w = block_word(block, 0) + 1, h = block_word(block, 2) + 1;
  // A header that announces more pixels than the buffer holds is cut to the
  // rows that are really there.
  size_t rows_held = (block.size() - 4) / static_cast<size_t>(w);
  h = std::min<int>(h, static_cast<int>(rows_held));
  const uint8_t* in = block.data() + 4;
  for (int row = 0; row < h; ++row) {
    // The source advances for clipped pixels too, which keeps the rows aligned when the block
    // hangs over an edge of the view.
    for (int col = 0; col < w; ++col) plot(mode, *in++, x + col, y + row);
  }
  ++pixel_generation_;
}

void Screen::draw_text(int mode, int colour, int background, std::string_view text, int x, int y) {
  size_t max_chars = kTextLimitPixels / kFontWidth;
  if (text.size() > max_chars) text = text.substr(0, max_chars);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The font table starts at the space, so characters outside 32 to 126 are drawn as its first
    // glyph.
    const auto& glyph = kFont8x14[(c >= 32 && c <= 126) ? c - 32 : 0];
    int cx = x + static_cast<int>(i) * kFontWidth;
    for (int row = 0; row < kFontHeight; ++row) {
      for (int col = 0; col < kFontWidth; ++col) {
        // The top bit is the leftmost pixel of the row.
        bool on = glyph[row] & (0x80 >> col);
        plot(mode, on ? colour : background, cx + col, y + row);
      }
    }
  }
  ++pixel_generation_;
}

void Screen::palette_get(std::span<uint8_t> palette, int first, int last) const {
  first = std::clamp(first, 0, 255);
  last = std::clamp(last, 0, 255);
  // Colour cycling reads all 256 entries back on every step.
  const size_t begin = 3 * static_cast<size_t>(first);
  // One past the last byte, cut to the buffer: entry 1 alone is bytes 3 to 5, so end is 6.
  const size_t end = std::min(3 * static_cast<size_t>(last) + 3, palette.size());
  if (end > begin) std::memcpy(palette.data() + begin, registers_.data() + begin, end - begin);
}

void Screen::palette_set(std::span<const uint8_t> palette, int first, int last) {
  first = std::clamp(first, 0, 255);
  last = std::clamp(last, 0, 255);
  // The display's colour registers hold six bits per component.
  for (int i = 3 * first; i <= 3 * last + 2 && static_cast<size_t>(i) < palette.size(); ++i) {
    registers_[i] = palette[i] & 0x3F;
  }
  ++palette_generation_;
}

void Screen::palette_rotate(std::span<const uint8_t> palette, int first, int last, int step) {
  first = std::clamp(first, 0, 255);
  last = std::clamp(last, 0, 255);
  if (first >= last || palette.size() < kPaletteBytes) return;
  int n = last - first + 1;
  // Brings any step, negative ones too, into 0 to n - 1. For entries 102 to 127 n is 26, and a
  // step of -1 becomes 25: entry 102 goes to 127 and 103 to 102.
  int shift = ((step % n) + n) % n;
  for (int k = first; k <= last; ++k) {
    int target = first + (k - first + shift) % n;
    for (int c = 0; c < 3; ++c) registers_[3 * target + c] = palette[3 * k + c] & 0x3F;
  }
  ++palette_generation_;
}

void Screen::set_view(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Both ends are clamped, so the view never becomes empty: 700 to 800 gives the single column
  // 639.
  view_x1_ = std::clamp(x1, 0, kWidth - 1);
  view_x2_ = std::clamp(x2, 0, kWidth - 1);
  view_y1_ = std::clamp(y1, 0, kHeight - 1);
  view_y2_ = std::clamp(y2, 0, kHeight - 1);
}

}  // namespace mox
