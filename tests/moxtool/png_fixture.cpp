/*
 * Makes RGBA test pictures by asking a callback for the colour of each pixel, row by row from the
 * top.
 */
#include <cstdio>
#include <functional>
#include <vector>

#include "formats/picture.h"
#include "formats/png_write.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {

void write_rgba_png(const std::filesystem::path& p, int w, int h,
                    const std::function<Rgba8(int, int)>& colour) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  {
    // The writer lives in an inner block so that it is gone before its file is closed.
    PngWriter png(f, w, h);
    // One buffer of four bytes per pixel serves all rows.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgba8 c = colour(x, y);
        row[4 * x] = c.r;
        row[4 * x + 1] = c.g;
        row[4 * x + 2] = c.b;
        row[4 * x + 3] = c.a;
      }
      png.write_row(row.data());
    }
    png.finish();
  }
  std::fclose(f);
}

}  // namespace mox::test
