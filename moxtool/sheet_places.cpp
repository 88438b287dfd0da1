/*
 * Assigns each name a cell number: its index or, with an earlier tileset, the id it had there. One
 * pass over the earlier tiles claims ids and raises the count past the highest; the next hands out
 * fresh numbers from that count, so it must come after.
 */
#include "moxtool/sheet_places.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "moxtool/sheet_animation.h"
#include "moxtool/tile_store.h"

namespace mox::tool {

SheetPlaces place_tiles(const std::vector<std::string>& names, const Tileset* earlier) {
  SheetPlaces s;
  s.place.assign(names.size(), -1);
  if (earlier == nullptr) {
    for (size_t k = 0; k < names.size(); ++k) s.place[k] = static_cast<int>(k);
    s.count = static_cast<int>(names.size());
    return s;
  }
  std::unordered_map<std::string, size_t> wanted;
  // For a repeated name emplace keeps the first index; the later one gets a new place.
  for (size_t k = 0; k < names.size(); ++k) wanted.emplace(names[k], k);
  // Every earlier place stays taken, named or blank, even at the end.
  s.count = std::max(earlier->tile_count, 0);
  std::unordered_set<int> taken;
  for (const TilesetTile& t : earlier->tiles) {
    if (t.id < 0) continue;
    s.count = std::max(s.count, t.id + 1);
    // A phase of a cycling tile keeps its place as a tile does.
    const auto name = is_phase_key(t.name) ? std::optional<std::string>(t.name) : tile_name(t.name);
    if (!name) continue;
    const auto it = wanted.find(*name);
    // A name or id claimed already falls through: the first of two earlier tiles of one name gives
    // it its place, and two names never share an id.
    if (it == wanted.end()) {
      s.gone.push_back({t.id, *name});
    } else if (s.place[it->second] < 0 && taken.insert(t.id).second) {
      s.place[it->second] = t.id;
    }
  }
  for (int& p : s.place) {
    if (p < 0) p = s.count++;
  }
  std::sort(s.gone.begin(), s.gone.end(),
            [](const GonePlace& a, const GonePlace& b) { return a.id < b.id; });
  return s;
}

}  // namespace mox::tool
