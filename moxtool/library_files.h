#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "formats/colour_depth.h"
#include "platform/files.h"
#include "platform/palette.h"
#include "tile/tile.h"

namespace mox::tool {

// The three kinds of file a tile library keeps in git, each compared,
// shown and merged by what it holds rather than as bytes.
enum class LibraryKind { Tile, Palettes, Catalogue };

// The kind a file name stands for: NAME.mox (any case), palettes.dat,
// moxidx.dat. Git hands its drivers temporary files whose names end in the
// tracked file's name ("XXXXXX_GRASS.mox"), so the end of the name decides.
std::optional<LibraryKind> kind_of_file(const std::string& file_name);
// "a tile", "a palette library", "a catalogue".
const char* kind_name(LibraryKind kind);
// "tile", "palettes", "catalogue": the values of --as.
std::optional<LibraryKind> kind_of_word(const std::string& word);

// A file given on the command line, read whole for its kind: a WorkError
// naming it when it cannot be read (a directory, a device) or is larger
// than a file of its kind can sensibly be.
std::vector<uint8_t> read_library_file(const std::filesystem::path& path, LibraryKind kind);

// A tile file's pixels as the editors read them (bytes past the tile are
// passed by), or a WorkError "SHOWN: ends too early".
Tile tile_of(std::span<const uint8_t> bytes, const std::string& shown);

// A palette library's palettes; a last record cut short is filled with
// zeros, as the editors read it.
std::vector<Palette> palettes_of(std::span<const uint8_t> bytes);
std::vector<uint8_t> palettes_bytes(const std::vector<Palette>& palettes);

// The colour index a palette entry is: its red, green and blue.
struct Colour6 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour6&) const = default;
};
inline Colour6 entry_of(const Palette& p, int colour) {
  const size_t at = static_cast<size_t>(colour) * 3;
  return {p[at], p[at + 1], p[at + 2]};
}
// "12 40 63"
std::string colour_text(Colour6 c);

// A catalogue record's name field as shown: its trailing blanks gone,
// anything unprintable as '?'.
std::string shown_name(const CatalogueRecord& record);

// The colours to draw a tile in: palette `palette` when given, else the
// one the working directory's catalogue gives `name`, else palette 1; a
// grey ramp (index i grey i) when the library cannot give them, so that a
// picture of a merge is drawn whatever the directory holds.
Colours tile_colours(const Files& files, const std::string& name, std::optional<int> palette);

}  // namespace mox::tool
