/*
 * Wraps the shared formats for tiles, catalogue and palettes in calls for the commands, turning
 * low-level results into states, entries and WorkErrors. tile_name gives the capital, trimmed form
 * of a name, which catalogue lookups compare exactly. Tiles are reached one at a time through
 * find_tile_file or in numbers through TileFiles, whose listing is taken once and does not see
 * later changes.
 */
#include "moxtool/tile_store.h"

#include <algorithm>
#include <system_error>

#include "formats/catalogue.h"
#include "formats/palette_library.h"
#include "moxtool/errors.h"

namespace mox::tool {

namespace {

TileState state_of(TileDecode d) {
  switch (d) {
    case TileDecode::Ok:
      return TileState::Ok;
    case TileDecode::TooShort:
      return TileState::TooShort;
    case TileDecode::Oversized:
      return TileState::OversizedLength;
    case TileDecode::NotATile:
      return TileState::NotForty;
  }
  return TileState::TooShort;
}

void require_library(const Files& files) {
  if (!files.opens_for_reading(kPaletteLibraryFile)) {
    throw WorkError(files.path(kPaletteLibraryFile).string() +
                    ": the palette library cannot be read");
  }
}

}  // namespace

std::optional<std::string> tile_name(const std::string& typed) {
  // The length is checked before trimming, so eight letters and a trailing blank are refused.
  if (typed.empty() || typed.size() > kNameFieldBytes) return std::nullopt;
  std::string name = typed;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!is_tile_name_character(c)) return std::nullopt;
  }
  // A name of blanks alone is refused here. Leading blanks stay: " AB " becomes " AB".
  const size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return std::nullopt;
  return name.substr(0, end + 1);
}

std::string describe(TileState state) {
  switch (state) {
    case TileState::Ok:
      return "ok";
    case TileState::Missing:
      return "missing";
    case TileState::TooShort:
      return "damaged: too short";
    case TileState::OversizedLength:
      return "damaged: oversized length word";
    case TileState::NotForty:
      return "damaged: header not 39 by 39";
  }
  return "damaged";
}

TileRead read_tile(const Files& files, const std::string& name) {
  TileRead r;
  r.file = find_tile_file(files, name);
  if (r.file.empty()) {
    // The state stays Missing, and the expected file name is filled in for messages.
    r.file = name + kTileExtension;
    return r;
  }
  // A file that is found but cannot be opened is reported as Missing too.
  if (!files.opens_for_reading(r.file)) return r;
  TileImage block{};
  const std::vector<uint8_t> bytes = files.read_start(r.file, kBlockFileHeaderBytes + block.size());
  r.state = state_of(decode_tile(bytes, block));
  // The editors take a shorter length word's data over an older tile; on
  // its own such a file holds only part of a tile.
  if (r.state == TileState::Ok &&
      static_cast<size_t>(bytes[5] | (bytes[6] << 8)) < kTileBlockBytes) {
    r.state = TileState::TooShort;
  }
  if (r.state == TileState::Ok) r.pixels = block_tile(block);
  return r;
}

bool tile_file_exists(const Files& files, const std::string& name) {
  const std::string file = find_tile_file(files, name);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as an
  // existing file.
  return !file.empty() &&
         std::filesystem::exists(std::filesystem::symlink_status(files.path(file), ec));
}

void write_tile(const Files& files, const std::string& name, const Tile& pixels) {
  mox::write_tile(files, find_tile_file(files, name), pixels.indexes);
}

TileFiles::TileFiles(const Files& files) : listing_(list_directory(files.dir())) {}

const DirectoryEntry* TileFiles::entry(const std::string& name) const {
  const std::string file = tile_file_name(name);
  return file.empty() ? nullptr : listing_.find(file);
}

std::string TileFiles::file(const std::string& name) const {
  const DirectoryEntry* found = entry(name);
  // The name as the directory lists it wins, so that a replacement goes to the file that is there.
  return found != nullptr ? found->name : tile_file_name(name);
}

bool TileFiles::exists(const std::string& name) const {
  return entry(name) != nullptr;
}

const CatalogueEntry* Catalogue::find(const std::string& name) const {
  for (const CatalogueEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

Catalogue read_catalogue(const Files& files) {
  Catalogue c;
  if (!files.opens_for_reading(kCatalogueFile)) return c;
  c.exists = true;
  // Shared, as the editors' browser reads: a save or a start-up rebuild in
  // another program is not seen half done.
  const CatalogueLock lock(files, FileLock::Kind::Shared);
  // The lock is held to the end of the function, so the records and the file size below are both
  // read under it.
  const std::vector<CatalogueRecord> records = mox::read_catalogue(files);
  c.entries.reserve(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    c.entries.push_back(
        {static_cast<int>(k + 1), record_name(records[k]), record_palette(records[k])});
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(files.path(kCatalogueFile), ec);
  if (!ec) c.trailing_bytes = static_cast<size_t>(size % kRecordBytes);
  return c;
}

void add_to_catalogue(const Files& files, const std::string& name, int palette) {
  catalogue_add(files, name, palette);
}

Palette read_palette(const Files& files, int n) {
  require_library(files);
  // Zeroed first, and the result of read_palette_record is not looked at, so a record past the end
  // gives zeros instead of an error; palette_exists tells the two apart.
  Palette p{};
  read_palette_record(files, n, p);
  return p;
}

bool palette_exists(const Files& files, int n) {
  if (!files.opens_for_reading(kPaletteLibraryFile)) return false;
  Palette p{};
  return read_palette_record(files, n, p);
}

void write_palette(const Files& files, int n, const Palette& palette) {
  write_palette_record(files, n, palette);
}

Colours shown_colours(const Palette& palette) {
  Colours c;
  // Colour i takes three bytes from 3 * i on: colour 10 is at 30, 31 and 32, each widened from six
  // bits to eight.
  for (size_t i = 0; i < c.size(); ++i) {
    c[i] = {six_to_eight(palette[3 * i]), six_to_eight(palette[3 * i + 1]),
            six_to_eight(palette[3 * i + 2])};
  }
  return c;
}

}  // namespace mox::tool
