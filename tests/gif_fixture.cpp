/*
 * Builds indexed pictures in memory from a colour function and encodes them with giflib, so a test
 * holds both a file and the pixels it must decode to. make_picture fills the pixels and the
 * storage layout. write_gif then emits version, screen, extensions, image and rows in the order
 * the format stores them, and a failing step throws through check.
 */
#include "tests/gif_fixture.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace mox::test {

namespace {

// The fixtures' colour table is a red ramp, unlike any test palette, so a
// picture that applied it would show.
ColorMapObject* red_ramp() {
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) map->Colors[i] = GifColorType{static_cast<GifByteType>(i), 0, 0};
  return map;
}

void check(int result, GifFileType* gif, const char* what) {
  if (result == GIF_ERROR) {
    throw std::runtime_error(std::string("giflib: ") + what + ": " + GifErrorString(gif->Error));
  }
}

}  // namespace

uint8_t pattern(int c, int r) {
  // The remainder is 0 to 254 and the added 1 makes it 1 to 255: (1, 1) gives 7 + 13 + 1 = 21,
  // stored as 22.
  return static_cast<uint8_t>((c * 7 + r * 13 + (c * r) % 5) % 255 + 1);
}

GifPicture make_picture(int width, int height, const std::function<uint8_t(int, int)>& colour) {
  GifPicture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int r = 0; r < height; ++r) {
    // Calls run row by row, left to right, so a colour function that carries state, such as a
    // noise generator, gives a repeatable picture.
    for (int c = 0; c < width; ++c) p.pixels[static_cast<size_t>(r) * width + c] = colour(c, r);
  }
  return p;
}

void write_gif(const std::filesystem::path& file, const GifPicture& p) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  if (!gif) throw std::runtime_error("giflib cannot create " + file.string());
  EGifSetGifVersion(gif, p.gif89);
  ColorMapObject* map = red_ramp();
  const int screen_w = p.screen_width ? p.screen_width : p.left + p.width;
  const int screen_h = p.screen_height ? p.screen_height : p.top + p.height;
  check(EGifPutScreenDesc(gif, screen_w, screen_h, 8, 0, p.local_table ? nullptr : map), gif,
        "screen");
  if (p.gif89) {
    check(EGifPutComment(gif, "fixture"), gif, "comment");
    const GifByteType control[4] = {0, 10, 0, 0};
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), gif, "control");
  }
  check(EGifPutImageDesc(gif, p.left, p.top, p.width, p.height, p.interlaced,
                         p.local_table ? map : nullptr),
        gif, "image");
  std::vector<int> order;
  if (p.interlaced) {
    // Interlaced rows are stored in four passes: a height of 10 gives 0 8, 4, 2 6, 1 3 5 7 9.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
      for (int r = start; r < p.height; r += step) order.push_back(r);
    }
  } else {
    for (int r = 0; r < p.height; ++r) order.push_back(r);
  }
  // Cuts the stored order, not the picture, so pixels need to hold just the rows that are written.
  if (p.rows_written >= 0) order.resize(static_cast<size_t>(p.rows_written));
  std::vector<GifPixelType> row(static_cast<size_t>(p.width));
  for (int r : order) {
    for (int c = 0; c < p.width; ++c) row[c] = p.at(c, r);
    check(EGifPutLine(gif, row.data(), p.width), gif, "line");
  }
  GifFreeMapObject(map);
  // A short picture makes the encoder's close complain; the file is still
  // written up to there, which is what such a fixture wants.
  EGifCloseFile(gif, &error);
}

GifPicture make_picture(int width, int height, const std::function<uint8_t(int c, int r)>& colour,
                        const GifLayout& layout) {
  GifPicture p = make_picture(width, height, colour);
  p.interlaced = layout.interlaced;
  p.local_table = layout.local_table;
  p.gif89 = layout.gif89;
  p.left = layout.left;
  p.top = layout.top;
  return p;
}

}  // namespace mox::test
