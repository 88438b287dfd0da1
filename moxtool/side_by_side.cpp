/*
 * Lays panels out in a row, draws them into one RGB buffer and stores that as a PNG.
 * write_side_by_side runs the steps in order: layout and drawing, the choice of a colour table,
 * the encoding, then the commit of the output file. The colour table also carries the choice of
 * format: a filled one means an indexed PNG, an empty one RGBA.
 */
#include "moxtool/side_by_side.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "formats/png_write.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "platform/font8x14.h"

namespace mox::tool {

namespace {

// Borrows the picture's pixels, which must outlive it. put() checks no bounds: it relies on the
// layout having sized the picture from the same panels and scale.
struct Canvas {
  int width;
  std::vector<Rgb8>& pixels;
  void put(int x, int y, Rgb8 c) { pixels[static_cast<size_t>(y) * width + x] = c; }
};

void draw_label(Canvas& canvas, const std::string& label, int x0, int y0) {
  for (size_t k = 0; k < label.size(); ++k) {
    const int c = static_cast<unsigned char>(label[k]);
    // A skipped character still takes up its width, because x is worked out from k. The font
    // starts at the space, code 32, so 'A' (65) is entry 33.
    if (c < 32 || c > 126) continue;
    const auto& glyph = kFont8x14[static_cast<size_t>(c - 32)];
    for (int row = 0; row < kLabelHeight; ++row) {
      for (int bit = 0; bit < kLabelCharacterWidth; ++bit) {
        // The high bit is the leftmost pixel of the glyph's row.
        if (glyph[row] & (0x80 >> bit)) {
          canvas.put(x0 + static_cast<int>(k) * kLabelCharacterWidth + bit, y0 + row, kLabelInk);
        }
      }
    }
  }
}

// A marked pixel's frame, one picture pixel wide; the whole pixel when it
// is too small for a frame with an inside.
bool on_frame(int sx, int sy, int scale) {
  if (scale < 3) return true;
  // At scale 3 the frame takes 8 of the 9 picture pixels and the middle one keeps the tile's
  // colour.
  return sx == 0 || sy == 0 || sx == scale - 1 || sy == scale - 1;
}

void draw_tile(Canvas& canvas, const Panel& panel, PanelPlace at, int scale) {
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const size_t k = Tile::offset(x, y);
      const Rgb8 own = (*panel.colours)[panel.pixels.indexes[k]];
      const bool marked = panel.marked && (*panel.marked)[k];
      for (int sy = 0; sy < scale; ++sy) {
        for (int sx = 0; sx < scale; ++sx) {
          Rgb8 c = own;
          // `marked` is also false in a panel without marks, so panel.marked has to be tested
          // first or plain tiles would turn grey.
          if (panel.marked) c = !marked ? kUnmarked : on_frame(sx, sy, scale) ? kMarkFrame : own;
          canvas.put(at.x + x * scale + sx, at.y + y * scale + sy, c);
        }
      }
    }
  }
}

uint32_t key(Rgb8 c) {
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The squared distance is enough for comparing, and at most 3 * 255 * 255 = 195075.
int distance(Rgb8 a, Rgb8 b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The colour table of an indexed picture: each colour the picture holds,
// or, past 256, the one palette all tiles share with the picture's own
// colours drawn in its nearest entries. Empty when neither fits.
std::vector<Rgb8> colour_table(const std::vector<Panel>& panels, const std::vector<Rgb8>& pixels) {
  std::map<uint32_t, Rgb8> seen;
  for (const Rgb8& c : pixels) {
    seen.emplace(key(c), c);
    // The 257th colour already settles that the picture's own colours do not fit.
    if (seen.size() > 256) break;
  }
  if (seen.size() <= 256) {
    std::vector<Rgb8> table;
    for (const auto& [k, c] : seen) table.push_back(c);
    return table;
  }
  // Indexes are bytes, so tiles on one palette show at most 256 colours. Only the background, the
  // label ink and the mark colours can take the count past that, and they are the ones that go to
  // a nearest entry.
  const Colours* shared = panels.front().colours;
  for (const Panel& p : panels) {
    if (p.colours != shared && *p.colours != *shared) return {};
  }
  return std::vector<Rgb8>(shared->begin(), shared->end());
}

// The table must not be empty. Of entries equally near, the lowest index wins.
uint8_t index_in(const std::vector<Rgb8>& table, const std::map<uint32_t, uint8_t>& exact, Rgb8 c) {
  const auto it = exact.find(key(c));
  if (it != exact.end()) return it->second;
  size_t best = 0;
  for (size_t k = 1; k < table.size(); ++k) {
    if (distance(table[k], c) < distance(table[best], c)) best = k;
  }
  return static_cast<uint8_t>(best);
}

void write_png(std::FILE* file, const SideBySidePicture& picture, const std::vector<Rgb8>& table) {
  const int w = picture.layout.width, h = picture.layout.height;
  if (table.empty()) {
    PngWriter png(file, w, h);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgb8 c = picture.pixels[static_cast<size_t>(y) * w + x];
        uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
      }
      png.write_row(row.data());
    }
    png.finish();
    return;
  }
  std::map<uint32_t, uint8_t> exact;
  // emplace keeps the first index of a colour that the palette holds more than once.
  for (size_t k = 0; k < table.size(); ++k) exact.emplace(key(table[k]), static_cast<uint8_t>(k));
  PngWriter png(file, w, h, table);
  std::vector<uint8_t> row(static_cast<size_t>(w));
  // Enlarged pixels and the background make long runs of one colour, so the last index is kept to
  // save a lookup, or a search of the whole table, for each pixel.
  Rgb8 last = picture.pixels.front();
  uint8_t last_index = index_in(table, exact, last);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb8 c = picture.pixels[static_cast<size_t>(y) * w + x];
      if (!(c == last)) {
        last = c;
        last_index = index_in(table, exact, c);
      }
      row[static_cast<size_t>(x)] = last_index;
    }
    png.write_row(row.data());
  }
  png.finish();
}

}  // namespace

// With 40-pixel tiles at scale 2 and two short labels, the tiles start at x 4 and 4 + 80 + 8 = 92,
// both at y 4 + 14 + 2 = 20. The picture is then 176 wide and 104 high.
SideBySideLayout lay_out_side_by_side(const std::vector<Panel>& panels, int scale) {
  SideBySideLayout layout;
  int x = kPictureMargin;
  const int y = kPictureMargin + kLabelHeight + kLabelGap;
  for (const Panel& p : panels) {
    layout.tiles.push_back({x, y});
    const int label = static_cast<int>(p.label.size()) * kLabelCharacterWidth;
    x += std::max(kTileSize * scale, label) + kPanelGap;
  }
  // The loop adds a gap after the last panel too, which is taken off here; without panels there is
  // none to take off.
  layout.width = x - (panels.empty() ? 0 : kPanelGap) + kPictureMargin;
  layout.height = y + kTileSize * scale + kPictureMargin;
  return layout;
}

SideBySidePicture draw_side_by_side(const std::vector<Panel>& panels, int scale) {
  SideBySidePicture picture{lay_out_side_by_side(panels, scale), {}};
  picture.pixels.assign(
      static_cast<size_t>(picture.layout.width) * static_cast<size_t>(picture.layout.height),
      kPictureBackground);
  Canvas canvas{picture.layout.width, picture.pixels};
  for (size_t k = 0; k < panels.size(); ++k) {
    const PanelPlace at = picture.layout.tiles[k];
    draw_label(canvas, panels[k].label, at.x, kPictureMargin);
    draw_tile(canvas, panels[k], at, scale);
  }
  return picture;
}

void write_side_by_side(const std::filesystem::path& target, const std::vector<Panel>& panels,
                        int scale, bool force) {
  // Refused before the output file is opened.
  if (panels.empty()) throw WorkError(target.string() + ": no tiles to draw");
  const SideBySidePicture picture = draw_side_by_side(panels, scale);
  OutputFile out(target, force);
  try {
    write_png(out.file(), picture, colour_table(panels, picture.pixels));
  } catch (const std::runtime_error& e) {
    throw WorkError(target.string() + ": " + e.what());
  }
  out.commit();
}

}  // namespace mox::tool
