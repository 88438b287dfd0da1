#include "moxtool/sheet_places.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "moxtool/sheet_animation.h"
#include "moxtool/tile_store.h"

namespace mox::tool {

namespace {

// An earlier place with the key it goes by: a tile's name, a phase's key,
// or the name of the tile that left a blank place.
struct EarlierPlace {
  int id = 0;
  std::string key;
  bool blank = false;
};

std::vector<EarlierPlace> earlier_places(const Tileset& earlier) {
  std::vector<EarlierPlace> places;
  for (const TilesetTile& t : earlier.tiles) {
    // A phase of a cycling tile keeps its place as a tile does.
    const auto key = is_phase_key(t.name) ? std::optional<std::string>(t.name) : tile_name(t.name);
    if (key) places.push_back({t.id, *key, false});
  }
  for (const TilesetGone& g : earlier.gone) {
    const auto name = tile_name(g.name);
    if (name) places.push_back({g.id, g.phase ? phase_key(*name, g.phase) : *name, true});
  }
  return places;
}

}  // namespace

SheetPlaces place_tiles(const std::vector<std::string>& names, const Tileset* earlier) {
  SheetPlaces s;
  s.place.assign(names.size(), -1);
  if (earlier == nullptr) {
    for (size_t k = 0; k < names.size(); ++k) s.place[k] = static_cast<int>(k);
    s.count = static_cast<int>(names.size());
    return s;
  }
  std::unordered_map<std::string, size_t> wanted;
  for (size_t k = 0; k < names.size(); ++k) wanted.emplace(names[k], k);
  // Every earlier place stays taken, named or blank, even at the end.
  s.count = std::max(earlier->tile_count, 0);
  for (const TilesetTile& t : earlier->tiles) s.count = std::max(s.count, t.id + 1);
  std::unordered_set<int> taken;
  for (const EarlierPlace& e : earlier_places(*earlier)) {
    if (e.id < 0) continue;
    s.count = std::max(s.count, e.id + 1);
    const auto it = wanted.find(e.key);
    if (it == wanted.end()) {
      if (taken.insert(e.id).second) s.gone.push_back({e.id, e.key, e.blank});
    } else if (s.place[it->second] < 0 && taken.insert(e.id).second) {
      s.place[it->second] = e.id;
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
