#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/colour_depth.h"
#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/palette.h"
#include "tile/tile.h"

namespace mox::tool {

// The editors' files as the tool sees them, on the shared file formats.

// A name as the save dialog takes it: 1 to 8 of its characters (letters,
// digits, and space to '-'), letters in capitals, without trailing blanks.
// Nullopt for anything else.
std::optional<std::string> tile_name(const std::string& typed);

// Tiles are read with read_tile and written with write_tile
// (formats/tile_file.h).
bool tile_file_exists(const Files& files, const std::string& name);

// The tile files of many names against one listing of the working
// directory, made when this is made: a name's file as find_tile_file gives
// it, without a look at the directory for each name.
class TileFiles {
 public:
  explicit TileFiles(const Files& files);
  std::string file(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  const DirectoryEntry* entry(const std::string& name) const;
  DirectoryIndex listing_;
};

struct CatalogueEntry {
  int record = 0;
  std::string name;  // the name field without its trailing blanks
  int palette = 0;
};
struct Catalogue {
  bool exists = false;
  std::vector<CatalogueEntry> entries;
  size_t trailing_bytes = 0;  // a piece shorter than a record at the end

  // The first record of the name, or null. The names are indexed at the
  // first look-up, so that ten thousand look-ups are quick.
  const CatalogueEntry* find(const std::string& name) const;

 private:
  mutable std::unordered_map<std::string, size_t> first_of_;
};
// The catalogue as the tool lists it, read under the shared lock; empty
// and not `exists` when there is none.
Catalogue read_catalogue(const Files& files);
// The name's record in place, or a new one at the end; throws FileError.
void add_to_catalogue(const Files& files, const std::string& name, int palette);

// Record n of "palettes.dat"; a record past the end reads as zeros. Throws
// WorkError when the library cannot be read.
Palette read_palette(const Files& files, int n);
// Whether record n lies wholly in the library.
bool palette_exists(const Files& files, int n);
// Record n, the library extended with zero records up to it; throws FileError.
void write_palette(const Files& files, int n, const Palette& palette);

// The colours a palette shows, eight bits a component.
Colours shown_colours(const Palette& palette);

}  // namespace mox::tool
