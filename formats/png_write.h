#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/colour_depth.h"

namespace mox {

// Writes a PNG row by row, so that memory follows the width of the picture
// and not its height. Indexed pictures are 8-bit colour type 3 with the
// palette given; truecolour ones are 8-bit RGBA. Errors throw
// std::runtime_error; the caller owns the file and removes a half-written one.
class PngWriter {
 public:
  // An indexed picture with the given palette (up to 256 colours).
  PngWriter(std::FILE* out, int width, int height, std::span<const Rgb8> palette);
  // An RGBA picture.
  PngWriter(std::FILE* out, int width, int height);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // One row: width indexes, or width times R G B A.
  void write_row(const uint8_t* row);
  // After the last row; also flushes the file's buffer.
  void finish();

  struct State;  // libpng's handles; opaque to callers

 private:
  State* state_;
};

}  // namespace mox
