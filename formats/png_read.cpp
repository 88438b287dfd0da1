/*
 * Decodes a whole PNG by reading all its rows as one PngBands band, clearing the picture on
 * failure.
 */
#include "formats/png_read.h"

#include "formats/png_bands.h"

namespace mox {

PngReadResult read_png(std::span<const uint8_t> bytes) {
  PngReadResult result;
  PngBands png(bytes);
  if (png.ok() && png.read(png.height(), result.picture)) {
    result.ok = true;
  } else {
    result.error = png.error();
    result.picture = Picture{};
  }
  return result;
}

}  // namespace mox
