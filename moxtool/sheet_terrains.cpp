/*
 * Turns the terrain lists of the working directory into wang sets by replacing tile names with ids
 * in the sheet. The files are sorted first, so the order of the sets does not depend on the order
 * of the directory listing.
 */
#include "moxtool/sheet_terrains.h"

#include <algorithm>

#include "formats/terrain_list.h"
#include "moxtool/tiles.h"

namespace mox::tool {

std::vector<WangSet> sheet_wang_sets(const Tool& tool,
                                     const std::unordered_map<std::string, int>& ids) {
  std::vector<std::string> files = tool.files.list();
  std::sort(files.begin(), files.end());
  std::vector<WangSet> sets;
  const std::string extension = kTerrainListExtension;
  for (const std::string& file : files) {
    if (file.size() <= extension.size() || !file.ends_with(extension)) continue;
    // A file error and a text that does not parse both leave this empty, and so both end in the
    // one warning below.
    std::optional<TerrainList> list;
    try {
      const std::vector<uint8_t> bytes = tool.files.read_start(file, size_t{1} << 20);
      list = read_terrain_list({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const FileError&) {
    }
    if (!list) {
      tool.warn(printable(file) +
                ": not a terrain set as terrain writes it; left out of the tileset");
      continue;
    }
    WangSet set{list->name, list->type, list->colours, {}};
    // A colour whose example tile is not in the sheet gets -1; the colour itself stays in the set.
    for (size_t k = 0; k < set.colours.size() && k < list->colour_tiles.size(); ++k) {
      const auto at = ids.find(list->colour_tiles[k]);
      set.colours[k].tile = at == ids.end() ? -1 : at->second;
    }
    for (const auto& [name, wang] : list->tiles) {
      if (const auto at = ids.find(name); at != ids.end()) set.tiles.push_back({at->second, wang});
    }
    if (!set.tiles.empty()) sets.push_back(std::move(set));
  }
  return sets;
}

}  // namespace mox::tool
