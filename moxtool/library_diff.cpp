/*
 * Puts into words how two versions of a tile, a palette library or a catalogue differ. Both
 * versions come in already decoded, and nothing is kept between calls. The order of the lines
 * follows the data and not the order of edits: palettes by number and then by colour, catalogue
 * names sorted, with removed and changed ones ahead of added ones.
 */
#include "moxtool/library_diff.h"

#include <algorithm>
#include <map>

#include "moxtool/library_files.h"

namespace mox::tool {

namespace {

std::string point(int x, int y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// Each name's first record, as the browser finds it.
std::map<std::string, int> by_name(const std::vector<CatalogueRecord>& records) {
  std::map<std::string, int> names;
  // emplace leaves a name that is already there alone, which is what makes the first record win.
  for (const CatalogueRecord& r : records) names.emplace(shown_name(r), record_palette(r));
  return names;
}

std::string palette_word(int palette) {
  return " palette " + std::to_string(palette);
}

}  // namespace

std::vector<std::string> tile_differences(const std::string& name, const Tile& old_tile,
                                          const Tile& new_tile) {
  // The box starts inside out, with its low edges at 40 and its high edges at -1, so the first
  // changed pixel sets all four. A single change at (3,4) gives (3,4)-(3,4).
  int count = 0, left = kTileSize, top = kTileSize, right = -1, bottom = -1;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      if (old_tile.at(x, y) == new_tile.at(x, y)) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (count == 0) return {};
  return {name + ": " + std::to_string(count) + (count == 1 ? " pixel" : " pixels") +
          " changed in " + point(left, top) + "-" + point(right, bottom)};
}

std::vector<std::string> palette_differences(const std::vector<Palette>& old_palettes,
                                             const std::vector<Palette>& new_palettes) {
  std::vector<std::string> lines;
  // The longer count, so that palettes present on one side only are reached too. With 11 old and
  // 12 new ones, n = 11 gives "palette 12: + added".
  const size_t count = std::max(old_palettes.size(), new_palettes.size());
  for (size_t n = 0; n < count; ++n) {
    const std::string head = "palette " + std::to_string(n + 1) + ": ";
    // These two tests also guard the indexing below, which needs palette n on both sides.
    if (n >= old_palettes.size()) {
      lines.push_back(head + "+ added");
      continue;
    }
    if (n >= new_palettes.size()) {
      lines.push_back(head + "- removed");
      continue;
    }
    for (int c = 0; c < 256; ++c) {
      const Colour6 o = entry_of(old_palettes[n], c), v = entry_of(new_palettes[n], c);
      if (o == v) continue;
      lines.push_back(head + "colour " + std::to_string(c) + " " + colour_text(o) + " -> " +
                      colour_text(v));
    }
  }
  return lines;
}

std::vector<std::string> catalogue_differences(const std::vector<CatalogueRecord>& old_records,
                                               const std::vector<CatalogueRecord>& new_records) {
  const std::map<std::string, int> o = by_name(old_records), v = by_name(new_records);
  std::vector<std::string> lines;
  for (const auto& [name, palette] : o) {
    const auto now = v.find(name);
    if (now == v.end()) {
      lines.push_back("catalogue: - " + name + palette_word(palette));
    } else if (now->second != palette) {
      lines.push_back("catalogue: " + name + palette_word(palette) + " -> " +
                      std::to_string(now->second));
    }
  }
  // Names on both sides were dealt with above, so only the new ones are left.
  for (const auto& [name, palette] : v) {
    if (!o.contains(name)) lines.push_back("catalogue: + " + name + palette_word(palette));
  }
  // The maps are sorted by name and hide a change of order, so the records themselves are compared
  // once no name differs.
  if (lines.empty() && old_records != new_records) {
    lines.push_back("catalogue: the same records in another order");
  }
  return lines;
}

}  // namespace mox::tool
