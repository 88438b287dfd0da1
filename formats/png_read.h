#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/picture.h"

namespace mox {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr int kPngMaxSide = 65535;
constexpr size_t kPngMaxPixels = size_t{1} << 25;

struct PngReadResult {
  bool ok = false;
  std::string error;  // why the bytes are no picture, when not ok
  Picture picture;
};

// Decodes a PNG held in memory. Palette pictures of any bit depth come back
// indexed with their palette and transparency; all other kinds as eight-bit
// RGBA. Never throws on bad data.
PngReadResult read_png(std::span<const uint8_t> bytes);

}  // namespace mox
