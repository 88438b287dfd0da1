#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/picture.h"

namespace mox::tool {

// A digest of a picture's pixels as a viewer shows them: each pixel's
// colour row by row, every fully transparent pixel alike, and the size. A
// picture that an image editor saves again in another form (its palette in
// another order, truecolour for indexed) keeps its digest; a pixel painted
// over changes it. It tells edits apart, not pictures made to collide.
class PixelDigest {
 public:
  // Colours packed as a digest takes them: R, G, B, A from the low byte.
  using Packed = std::array<uint32_t, 256>;
  static uint32_t pack(Rgba8 c);
  static Packed packed(const std::vector<Rgba8>& palette);

  void add(uint32_t packed_colour) {
    h_ = (h_ ^ packed_colour) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  void add_indexed(const uint8_t* indexes, int count, const Packed& colours) {
    for (int k = 0; k < count; ++k) add(colours[indexes[k]]);
  }
  void add_rgba(const uint8_t* rgba, int count);
  // Every row of a band as PngBands reads it.
  void add_band(const Picture& band);

  // 16 hex digits, the size taken in.
  std::string text(int width, int height) const;

 private:
  uint64_t h_ = 0x6A09E667F3BCC908ull;
};

// The digest of the PNG file, read a band at a time; nullopt when the file
// is not there or not a picture that can be read.
std::optional<std::string> picture_file_digest(const std::filesystem::path& path);

}  // namespace mox::tool
