/*
 * Gives the commands tile names, tile files, the catalogue and the palette library as plain
 * values, on top of the shared format code. A Catalogue and a TileFiles each hold what was read
 * when they were made, so changes on disk after that do not show in them.
 */
#include "moxtool/tile_store.h"

#include <algorithm>
#include <system_error>

#include "formats/catalogue.h"
#include "formats/palette_library.h"
#include "moxtool/errors.h"

namespace mox::tool {

namespace {

void require_library(const Files& files) {
  const std::string path = files.path(kPaletteLibraryFile).string();
  if (!files.opens_for_reading(kPaletteLibraryFile)) {
    throw WorkError(path + ": the palette library cannot be read");
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(files.path(kPaletteLibraryFile), ec);
  // A size that cannot be asked for is let pass; only a known size below one palette is refused.
  if (!ec && size < kPaletteBytes)
    throw WorkError(path + ": the palette library holds no whole palette");
}

}  // namespace

std::optional<std::string> tile_name(const std::string& typed) {
  // The length is taken before blanks are trimmed, so eight letters and a trailing blank are
  // refused.
  if (typed.empty() || typed.size() > kNameFieldBytes) return std::nullopt;
  std::string name = typed;
  for (char& c : name) {
    // Capitals come before the character check: "dune-1 " passes and ends as "DUNE-1". Leading
    // blanks stay.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!is_tile_name_character(c)) return std::nullopt;
  }
  const size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return std::nullopt;
  return name.substr(0, end + 1);
}

bool tile_file_exists(const Files& files, const std::string& name) {
  const std::string file = find_tile_file(files, name);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as a file
  // that is there.
  return !file.empty() &&
         std::filesystem::exists(std::filesystem::symlink_status(files.path(file), ec));
}

TileFiles::TileFiles(const Files& files) : listing_(list_directory(files.dir())) {}

const DirectoryEntry* TileFiles::entry(const std::string& name) const {
  const std::string file = tile_file_name(name);
  return file.empty() ? nullptr : listing_.find(file);
}

std::string TileFiles::file(const std::string& name) const {
  const DirectoryEntry* found = entry(name);
  // A file that is there keeps its spelling on disk; otherwise this is the name it would get.
  return found != nullptr ? found->name : tile_file_name(name);
}

bool TileFiles::exists(const std::string& name) const {
  return entry(name) != nullptr;
}

const CatalogueEntry* Catalogue::find(const std::string& name) const {
  // Built once, so entries must not change after the first look-up. It holds positions, not
  // pointers, and so stays right in a copied Catalogue. emplace keeps the first of equal names. As
  // a const call fills it, two threads must not share a first look-up.
  if (first_of_.empty() && !entries.empty()) {
    first_of_.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) first_of_.emplace(entries[k].name, k);
  }
  const auto it = first_of_.find(name);
  return it == first_of_.end() ? nullptr : &entries[it->second];
}

Catalogue read_catalogue(const Files& files) {
  Catalogue c;
  if (!files.opens_for_reading(kCatalogueFile)) return c;
  c.exists = true;
  // Shared, as the editors' browser reads: a save or a start-up rebuild in
  // another program is not seen half done.
  const CatalogueLock lock(files, FileLock::Kind::Shared);
  const std::vector<CatalogueRecord> records = read_catalogue_records(files);
  c.entries.reserve(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    c.entries.push_back(
        {static_cast<int>(k + 1), record_name(records[k]), record_palette(records[k])});
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(files.path(kCatalogueFile), ec);
  // The lock is still held here, so the size belongs to the same state as the records above.
  if (!ec) c.trailing_bytes = static_cast<size_t>(size % kRecordBytes);
  return c;
}

void add_to_catalogue(const Files& files, const std::string& name, int palette) {
  catalogue_add(files, name, palette);
}

Palette read_palette(const Files& files, int n) {
  require_library(files);
  Palette p{};
  // The outcome is not looked at, so a record that is not there is no error here; palette_exists
  // is the call that tells.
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
  for (size_t i = 0; i < c.size(); ++i) {
    // Entry 10 is read from components 30, 31 and 32, each widened from six bits to eight.
    c[i] = {six_to_eight(palette[3 * i]), six_to_eight(palette[3 * i + 1]),
            six_to_eight(palette[3 * i + 2])};
  }
  return c;
}

}  // namespace mox::tool
