/*
 * Draws placed tiles onto a canvas with one entry per tile pixel, notes on it which pixels lie at
 * a marked seam, and writes it out enlarged as a PNG. Colours and marks are kept apart, so a frame
 * can be chosen from the pixel's own colour at the time of writing. The enlarged picture is never
 * held whole: one output row is built at a time.
 */
#include "moxtool/seam_picture.h"

#include <stdexcept>

#include "formats/picture.h"
#include "formats/png_write.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "tile/seams.h"

namespace mox::tool {

namespace {

// Stored row by row. `colour` must stay declared before `mark`, whose size is taken from it in the
// constructor. Places start with alpha 0, and put_tile makes them opaque.
struct Canvas {
  int width = 0;  // in tile pixels
  int height = 0;
  std::vector<Rgba8> colour;
  std::vector<bool> mark;

  Canvas(int w, int h)
      : width(w),
        height(h),
        colour(static_cast<size_t>(w) * h, Rgba8{0, 0, 0, 0}),
        mark(colour.size()) {}
  size_t at(int x, int y) const { return static_cast<size_t>(y) * width + x; }
};

// There is no clipping here, so the tile's column and row must lie inside the canvas.
void put_tile(Canvas& c, const PlacedTile& t) {
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const Rgb8 rgb = (*t.colours)[t.pixels->at(x, y)];
      c.colour[c.at(t.column * kTileSize + x, t.row * kTileSize + y)] = {rgb.r, rgb.g, rgb.b, 255};
    }
  }
}

void mark_seam(Canvas& c, const MarkedSeam& s) {
  const int x0 = s.column * kTileSize;
  const int y0 = s.row * kTileSize;
  for (int k = 0; k < kSeamSide; ++k) {
    if (!s.marked[k]) continue;
    // The two sides of the boundary: for an Across seam at column 0 with boundary 39 these are x =
    // 39 and x = 40, the latter in the next tile.
    for (const int side : {s.boundary, s.boundary + 1}) {
      const int x = s.edge == SeamEdge::Across ? x0 + side : x0 + k;
      const int y = s.edge == SeamEdge::Across ? y0 + k : y0 + side;
      // At the last tile of the canvas the far side of boundary 39 lies outside and is dropped.
      if (x < c.width && y < c.height) c.mark[c.at(x, y)] = true;
    }
  }
}

// A marked pixel's frame, one picture pixel wide; the whole pixel when it
// is too small for a frame with an inside.
bool on_frame(int sx, int sy, int scale) {
  // At scale 3 the frame leaves one picture pixel inside; at 1 or 2 nothing would be left.
  if (scale < 3) return true;
  return sx == 0 || sy == 0 || sx == scale - 1 || sy == scale - 1;
}

// Black on a light pixel, white on a dark one: the frame stands out by half
// the lightness scale at least, where the opposite colour of a mid grey is
// the same grey.
Rgba8 frame_colour(const Rgba8& c) {
  // Shifting by two brings 0 to 255 down to the 0 to 63 that the function takes.
  const Lab lab = lab_of_six_bit(static_cast<uint8_t>(c.r >> 2), static_cast<uint8_t>(c.g >> 2),
                                 static_cast<uint8_t>(c.b >> 2));
  return lab.L >= 50 ? Rgba8{0, 0, 0, 255} : Rgba8{255, 255, 255, 255};
}

}  // namespace

void write_seam_picture(const std::filesystem::path& target, int columns, int rows,
                        const std::vector<PlacedTile>& tiles, const std::vector<MarkedSeam>& seams,
                        int scale) {
  Canvas canvas(columns * kTileSize, rows * kTileSize);
  for (const PlacedTile& t : tiles) put_tile(canvas, t);
  for (const MarkedSeam& s : seams) mark_seam(canvas, s);

  OutputFile out(target);
  try {
    PngWriter png(out.file(), canvas.width * scale, canvas.height * scale);
    std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * scale * 4);
    for (int y = 0; y < canvas.height; ++y) {
      // The row is built anew for each of its `scale` repeats, because the frame's top and bottom
      // lines differ from those between.
      for (int sy = 0; sy < scale; ++sy) {
        uint8_t* p = row.data();
        for (int x = 0; x < canvas.width; ++x) {
          const Rgba8 c = canvas.colour[canvas.at(x, y)];
          const bool marked = canvas.mark[canvas.at(x, y)];
          const Rgba8 f = marked ? frame_colour(c) : c;
          for (int sx = 0; sx < scale; ++sx, p += 4) {
            const Rgba8& shown = marked && on_frame(sx, sy, scale) ? f : c;
            p[0] = shown.r;
            p[1] = shown.g;
            p[2] = shown.b;
            // Alpha comes from the tile pixel and not from the frame, so a mark on a place without
            // a tile stays transparent.
            p[3] = c.a;
          }
        }
        png.write_row(row.data());
      }
    }
    png.finish();
  } catch (const std::runtime_error& e) {
    throw WorkError(target.string() + ": " + e.what());
  }
  // Reached only when all rows and the end of the PNG were written; an exception above leaves the
  // output uncommitted.
  out.commit();
}

}  // namespace mox::tool
