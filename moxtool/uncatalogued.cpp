/*
 * Gathers the tile files that have no catalogue record and looks up the palette each was last
 * recorded with. One listing of the directory serves twice, first to collect candidates and then
 * to settle which of several spellings of a name counts. The dropped records are read last, and
 * not at all when nothing was found.
 */
#include "moxtool/uncatalogued.h"

#include <algorithm>
#include <unordered_set>

#include "formats/dropped_records.h"
#include "formats/palette_library.h"
#include "platform/directory.h"

namespace mox::tool {

PalettesBefore::PalettesBefore(const Files& files) : palettes_(dropped_palettes(files)) {}

std::optional<int> PalettesBefore::of(const std::string& name) const {
  const auto at = palettes_.find(name);
  // A recorded number outside the library's range counts as no palette, so a caller can use any
  // result as it is.
  if (at == palettes_.end() || at->second < kFirstPaletteNumber ||
      at->second > kLastPaletteNumber) {
    return std::nullopt;
  }
  return at->second;
}

std::vector<UncataloguedTile> uncatalogued_tiles(const Files& files, const Catalogue& catalogue) {
  std::unordered_set<std::string> listed;
  for (const CatalogueEntry& e : catalogue.entries) listed.insert(e.name);
  std::vector<DirectoryEntry> entries = list_directory(files.dir());
  std::vector<UncataloguedTile> found;
  for (const DirectoryEntry& e : entries) {
    const size_t ext = std::string(kTileExtension).size();
    // The comparison also drops a file named by the extension alone, whose stem would be empty.
    if (!e.regular || e.name.size() <= ext) continue;
    if (!names_equal_ignoring_case(e.name.substr(e.name.size() - ext), kTileExtension)) continue;
    const std::string stem = e.name.substr(0, e.name.size() - ext);
    const auto name = tile_name(stem);
    if (!name || listed.contains(*name)) continue;
    found.push_back({*name, e.name, std::nullopt});
  }
  // The index takes the listing over, so it has to be built after the loop above has finished with
  // it.
  const DirectoryIndex index(std::move(entries));
  std::erase_if(found, [&](const UncataloguedTile& t) {
    const DirectoryEntry* chosen = index.find(tile_file_name(t.name));
    return chosen == nullptr || chosen->name != t.file;
  });
  std::sort(found.begin(), found.end(),
            [](const UncataloguedTile& a, const UncataloguedTile& b) { return a.name < b.name; });
  if (!found.empty()) {
    const PalettesBefore before(files);
    for (UncataloguedTile& t : found) t.palette_before = before.of(t.name);
  }
  return found;
}

}  // namespace mox::tool
