#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/files.h"
#include "platform/palette.h"

namespace mox {

// The palette library "palettes.dat": palettes of 768 bytes (red, green,
// blue for each of 256 colours, each 0 to 63 on the display), numbered
// from 1. Each operation opens the file, moves one record and closes it;
// a missing library is created empty.
inline constexpr const char* kPaletteLibraryFile = "palettes.dat";
// The palettes the editors and moxtool use: records 1 to 100.
inline constexpr int kFirstPaletteNumber = 1;
inline constexpr int kLastPaletteNumber = 100;

// Record n into `palette`; bytes past the end of the file read as zero.
// Returns whether the whole record was in the file. Throws FileError when
// the library cannot be opened or read.
bool read_palette_record(const Files& files, int n, std::span<uint8_t, kPaletteBytes> palette);

// Writes record n; a shorter library is first extended with zero records.
// Throws FileError when the library cannot be opened or written.
void write_palette_record(const Files& files, int n,
                          std::span<const uint8_t, kPaletteBytes> palette);

// A palette record that is replaced is kept first, as a version of its
// own: the folder of palette n's versions under the versions folder.
std::string palette_version_folder(int n);

// Keeps record n as the library holds it now as palette n's newest version
// (nothing when the record is not wholly in the library). Throws FileError
// when the library cannot be read or the version cannot be written.
void keep_palette_version(const Files& files, int n);
// The same for a palette's colours that another program wrote and that
// are about to be replaced.
void keep_palette_version(const Files& files, int n,
                          std::span<const uint8_t, kPaletteBytes> palette);

}  // namespace mox
