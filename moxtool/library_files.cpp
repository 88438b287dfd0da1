/*
 * Tells the kind of a library file from its name or from a word, reads it up to a size set by that
 * kind, and turns its bytes into tiles or palettes. The strictness varies: tile bytes that do not
 * decode raise a WorkError, palette bytes of any length are accepted, and tile_colours answers a
 * failure with greys.
 */
#include "moxtool/library_files.h"

#include <algorithm>

#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "moxtool/errors.h"
#include "moxtool/tile_store.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

bool ends_with_ignoring_case(const std::string& text, const std::string& end) {
  // Must come first: for a shorter text the start of the comparison would lie before its
  // beginning.
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

// Far more than any file of the kind holds: a tile file with a long tail
// is still read, a file of gigabytes is refused before it fills memory.
size_t largest(LibraryKind kind) {
  // In bytes: 1 MiB for a tile, 16 MiB for palettes and 256 MiB for a catalogue.
  switch (kind) {
    case LibraryKind::Tile:
      return size_t{1} << 20;
    case LibraryKind::Palettes:
      return size_t{16} << 20;
    case LibraryKind::Catalogue:
      return size_t{256} << 20;
  }
  return 0;
}

}  // namespace

std::optional<LibraryKind> kind_of_file(const std::string& file_name) {
  // The length test keeps the bare name ".mox" from counting as a tile. The two names below are
  // matched by their ending as well, so a directory may stand before them, but their case has to
  // agree.
  if (ends_with_ignoring_case(file_name, kTileExtension) && file_name.size() > 4) {
    return LibraryKind::Tile;
  }
  if (file_name.ends_with(kPaletteLibraryFile)) return LibraryKind::Palettes;
  if (file_name.ends_with(kCatalogueFile)) return LibraryKind::Catalogue;
  return std::nullopt;
}

const char* kind_name(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::Tile:
      return "a tile";
    case LibraryKind::Palettes:
      return "a palette library";
    case LibraryKind::Catalogue:
      return "a catalogue";
  }
  return "";
}

std::optional<LibraryKind> kind_of_word(const std::string& word) {
  if (word == "tile") return LibraryKind::Tile;
  if (word == "palettes") return LibraryKind::Palettes;
  if (word == "catalogue") return LibraryKind::Catalogue;
  return std::nullopt;
}

std::vector<uint8_t> read_library_file(const std::filesystem::path& path, LibraryKind kind) {
  return read_user_file(path, largest(kind));
}

Tile tile_of(std::span<const uint8_t> bytes, const std::string& shown) {
  Tile tile;
  const TileDecode d = decode_whole_tile(bytes, tile);
  if (d != TileDecode::Ok) throw WorkError(shown + ": " + describe(d));
  return tile;
}

std::vector<Palette> palettes_of(std::span<const uint8_t> bytes) {
  // Rounded up, so that a last palette cut short still gets a place; the entries its bytes do not
  // reach stay zero. Empty input gives no palettes.
  std::vector<Palette> palettes((bytes.size() + kPaletteBytes - 1) / kPaletteBytes);
  for (size_t k = 0; k < bytes.size(); ++k)
    palettes[k / kPaletteBytes][k % kPaletteBytes] = bytes[k];
  return palettes;
}

// Writes whole palettes only, so a library whose last palette was cut short comes back longer,
// filled up with zeros.
std::vector<uint8_t> palettes_bytes(const std::vector<Palette>& palettes) {
  std::vector<uint8_t> bytes;
  bytes.reserve(palettes.size() * kPaletteBytes);
  for (const Palette& p : palettes) bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

std::string colour_text(Colour6 c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// A palette given by the caller is used as it is, without reading the catalogue. Otherwise the
// record's palette counts only when it lies in the valid range; a tile without such a record gets
// the first palette.
Colours tile_colours(const Files& files, const std::string& name, std::optional<int> palette) {
  try {
    int n = palette.value_or(kFirstPaletteNumber);
    if (!palette) {
      const Catalogue catalogue = tool::read_catalogue(files);
      const CatalogueEntry* entry = catalogue.find(name);
      if (entry && entry->palette >= kFirstPaletteNumber && entry->palette <= kLastPaletteNumber) {
        n = entry->palette;
      }
    }
    return shown_colours(read_palette(files, n));
  } catch (const std::exception&) {
    // With no readable catalogue or palette the tile can still be shown: each index becomes its
    // own shade, so index 102 gives 102, 102, 102.
    Colours grey;
    for (size_t i = 0; i < grey.size(); ++i) {
      const auto v = static_cast<uint8_t>(i);
      grey[i] = {v, v, v};
    }
    return grey;
  }
}

std::string shown_name(const CatalogueRecord& record) {
  return printable(record_name(record));
}

}  // namespace mox::tool
