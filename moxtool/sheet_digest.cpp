/*
 * Boils a picture's visible pixels down to a short text that can be stored and compared later.
 * Colours are packed into 32-bit values and mixed in one after another, so pixels must arrive in
 * row order; text() then adds the size. picture_file_digest does this for a PNG file in bands,
 * without holding the whole picture.
 */
#include "moxtool/sheet_digest.h"

#include <cstdio>
#include <memory>

#include "formats/png_bands.h"
#include "platform/files.h"

namespace mox::tool {

uint32_t PixelDigest::pack(Rgba8 c) {
  if (c.a == 0) return 0;
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
         static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
}

PixelDigest::Packed PixelDigest::packed(const std::vector<Rgba8>& palette) {
  // An index past the palette shows as opaque black, as Picture reads it.
  Packed out;
  out.fill(pack(Rgba8{}));
  // Entries past the 256th are ignored, as a byte cannot index them.
  for (size_t k = 0; k < palette.size() && k < out.size(); ++k) out[k] = pack(palette[k]);
  return out;
}

void PixelDigest::add_rgba(const uint8_t* rgba, int count) {
  for (int k = 0; k < count; ++k, rgba += 4) add(pack({rgba[0], rgba[1], rgba[2], rgba[3]}));
}

void PixelDigest::add_band(const Picture& band) {
  const int count = band.width * band.height;
  if (band.indexed) {
    add_indexed(band.pixels.data(), count, packed(band.palette));
  } else {
    add_rgba(band.pixels.data(), count);
  }
}

std::string PixelDigest::text(int width, int height) const {
  // A copy is mixed, so text() leaves the running state alone. The size tells 2 by 8 from 4 by 4
  // with the same pixel sequence.
  uint64_t h = h_;
  h = (h ^ static_cast<uint64_t>(width)) * 0x9E3779B97F4A7C15ull;
  h = (h ^ static_cast<uint64_t>(height)) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 31;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::optional<std::string> picture_file_digest(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(open_regular_for_reading(path), std::fclose);
  if (!file) return std::nullopt;
  PngBands png(file.get());
  if (!png.ok()) return std::nullopt;
  PixelDigest digest;
  Picture band;
  constexpr int kBandRows = 64;
  for (int y = 0; y < png.height(); y += kBandRows) {
    // The last band may be shorter: 150 rows are read as 64, 64 and 22.
    if (!png.read(std::min(kBandRows, png.height() - y), band)) return std::nullopt;
    digest.add_band(band);
  }
  return digest.text(png.width(), png.height());
}

}  // namespace mox::tool
