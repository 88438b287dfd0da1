#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace mox::test {

// A picture for the GIF fixtures: colour indexes row by row, and how the file
// lays it out. Written with giflib's own encoder.
struct GifPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height indexes
  bool interlaced = false;
  bool local_table = false;  // the colour table comes with the image, none for the screen
  bool gif89 = false;        // GIF89a with a comment and a graphic control extension first
  int left = 0;              // the image's place on its logical screen
  int top = 0;
  int screen_width = 0;  // 0: as wide as the image plus its left
  int screen_height = 0;
  int rows_written = -1;  // fewer rows than the picture has leave its data short

  uint8_t at(int c, int r) const { return pixels[static_cast<size_t>(r) * width + c]; }
};

// A picture of the size whose pixel (c, r) is colour(c, r).
GifPicture make_picture(int width, int height, const std::function<uint8_t(int c, int r)>& colour);

// How a picture is stored: the encodings and placements the decoder handles.
struct GifLayout {
  bool interlaced = false;
  bool local_table = false;
  bool gif89 = false;
  int left = 0;
  int top = 0;
};
GifPicture make_picture(int width, int height, const std::function<uint8_t(int c, int r)>& colour,
                        const GifLayout& layout);

// Index pattern that differs from pixel to pixel and is never 0.
uint8_t pattern(int c, int r);

void write_gif(const std::filesystem::path& file, const GifPicture& picture);

}  // namespace mox::test
