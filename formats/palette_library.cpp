#include "formats/palette_library.h"

namespace mox {

bool read_palette_record(const Files& files, int n, std::span<uint8_t, kPaletteBytes> palette) {
  RecordFile library(files, kPaletteLibraryFile, kPaletteBytes);
  return library.read(n, palette);
}

// Writing past the end leaves a gap that reads as zeros.
void write_palette_record(const Files& files, int n,
                          std::span<const uint8_t, kPaletteBytes> palette) {
  RecordFile library(files, kPaletteLibraryFile, kPaletteBytes);
  library.write(n, palette);
}

}  // namespace mox
