/*
 * Moves single palettes between memory and the library file, and puts copies aside as versions.
 * Reading and writing each build their own RecordFile, so no state is held here between calls.
 * Keeping a palette by number reads its record first, then hands the bytes to the overload that
 * stores them.
 */
#include "formats/palette_library.h"

#include <array>
#include <string>

#include "platform/versions.h"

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

// Palette 7 gives "palettes.dat.7".
std::string palette_version_folder(int n) {
  return std::string(kPaletteLibraryFile) + "." + std::to_string(n);
}

void keep_palette_version(const Files& files, int n) {
  // Opening the library to read a record would create it when missing, so that case ends here.
  if (!files.opens_for_reading(kPaletteLibraryFile)) return;
  std::array<uint8_t, kPaletteBytes> palette{};
  if (read_palette_record(files, n, palette)) keep_palette_version(files, n, palette);
}

void keep_palette_version(const Files& files, int n,
                          std::span<const uint8_t, kPaletteBytes> palette) {
  keep_version_bytes(files.dir(), palette_version_folder(n), palette);
}

}  // namespace mox
