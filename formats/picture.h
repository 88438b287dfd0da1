#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/colour_depth.h"

namespace mox {

struct Rgba8 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A decoded picture: colour indexes with their palette, or eight-bit RGBA.
struct Picture {
  int width = 0;
  int height = 0;
  bool indexed = false;
  // Indexed: one index a pixel. Otherwise four bytes a pixel, R G B A.
  std::vector<uint8_t> pixels;
  // Indexed only: the picture's palette, transparency included.
  std::vector<Rgba8> palette;

  // The colour of pixel (x, y); an index past the palette reads as opaque
  // black, as viewers show it.
  Rgba8 colour_at(int x, int y) const {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (!indexed)
      return {pixels[4 * at], pixels[4 * at + 1], pixels[4 * at + 2], pixels[4 * at + 3]};
    const uint8_t i = pixels[at];
    return i < palette.size() ? palette[i] : Rgba8{};
  }
};

}  // namespace mox
