/*
 * Builds and takes apart the keys under which a tile's animation phases keep their places, such as
 * "GRASS/12" for phase 12 of GRASS.
 */
#include "moxtool/sheet_animation.h"

namespace mox::tool {

namespace {
// Never in a tile name, which keeps to letters, digits and space to '-'.
constexpr char kPhaseMark = '/';
}  // namespace

std::string phase_key(const std::string& name, int phase) {
  return name + kPhaseMark + std::to_string(phase);
}

bool is_phase_key(const std::string& key) {
  return key.find(kPhaseMark) != std::string::npos;
}

std::pair<std::string, int> split_phase_key(const std::string& key) {
  const size_t mark = key.find(kPhaseMark);
  if (mark == std::string::npos) return {key, 0};
  int phase = 0;
  // Stops at the first character that is not a digit. The bound on `phase` keeps a long run of
  // digits from overflowing: the result is at most 9999.
  for (size_t k = mark + 1; k < key.size() && phase < 1000; ++k) {
    if (key[k] < '0' || key[k] > '9') break;
    phase = phase * 10 + (key[k] - '0');
  }
  return {key.substr(0, mark), phase};
}

Tileset with_phase_keys(Tileset earlier) {
  for (const TilesetPhase& p : earlier.phases) {
    // Entries without a tile name have no key and are passed over.
    if (!p.of.empty()) earlier.tiles.push_back({p.id, phase_key(p.of, p.phase), 0});
  }
  return earlier;
}

}  // namespace mox::tool
