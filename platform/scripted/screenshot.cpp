/*
 * Turns the indexed screen into an 8-bit RGB PNG through libpng, one row at a time: each pixel's
 * index picks a triple of palette registers, whose six-bit levels are widened to eight.
 */
#include "platform/scripted/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace mox {

bool write_screenshot_png(const Screen& screen, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, Screen::kWidth, Screen::kHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(Screen::kWidth * 3);
  const uint8_t* regs = screen.registers();
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      // Index 5, for instance, takes registers 15, 16 and 17 as its red, green and blue.
      const int index = screen.pixels()[y * Screen::kWidth + x];
      for (int c = 0; c < 3; ++c) {
        row[3 * x + c] = six_to_eight(regs[3 * index + c]);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still holds, so a write error may show only here.
  return std::fclose(f) == 0;
}

}  // namespace mox
