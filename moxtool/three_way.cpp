/*
 * Merges tiles, palettes and catalogues on values in memory. Each merge cuts its input into small
 * values (a pixel's index, a colour entry, a name's palette number) and has pick settle each
 * against its base. Where pick gives nullopt, the merge stores our value and records the conflict,
 * so the result is complete even when conflicts remain.
 */
#include "moxtool/three_way.h"

#include <map>

namespace mox::tool {

namespace {

// One value three-way: nullopt for a conflict.
template <typename T>
std::optional<T> pick(const std::optional<T>& base, const T& ours, const T& theirs) {
  // Equal sides settle it before the base is asked, so the same change on both sides is no
  // conflict, even without a base.
  if (ours == theirs) return ours;
  // Base 5, ours 5, theirs 7 gives 7; base 5, ours 6, theirs 7 passes neither test and is a
  // conflict. Without a base both tests fail.
  if (base && *base == ours) return theirs;
  if (base && *base == theirs) return ours;
  return std::nullopt;
}

using NameField = std::array<uint8_t, kNameFieldBytes>;

NameField name_field(const CatalogueRecord& r) {
  NameField n{};
  std::copy(r.begin(), r.begin() + kNameFieldBytes, n.begin());
  return n;
}

// Each name's first record.
std::map<NameField, int> palettes_by_name(const std::vector<CatalogueRecord>& records) {
  std::map<NameField, int> by_name;
  // emplace leaves a key that is already there alone, so the first record wins; assigning by key
  // would let the last one win.
  for (const CatalogueRecord& r : records) by_name.emplace(name_field(r), record_palette(r));
  return by_name;
}

// The record as the catalogue holds it, its name field kept byte for byte.
CatalogueRecord record_of(const NameField& name, int palette) {
  // The name passed here does not matter, as the copy below overwrites the whole field.
  CatalogueRecord r = format_record("", palette);
  std::copy(name.begin(), name.end(), r.begin());
  return r;
}

std::optional<int> palette_of(const std::map<NameField, int>& by_name, const NameField& name) {
  const auto it = by_name.find(name);
  return it == by_name.end() ? std::nullopt : std::optional<int>(it->second);
}

}  // namespace

TileMerge merge_tiles(const std::optional<Tile>& base, const Tile& ours, const Tile& theirs) {
  TileMerge m;
  for (size_t k = 0; k < kTilePixels; ++k) {
    const std::optional<uint8_t> b = base ? std::optional<uint8_t>(base->indexes[k]) : std::nullopt;
    const std::optional<uint8_t> v = pick(b, ours.indexes[k], theirs.indexes[k]);
    m.result.indexes[k] = v ? *v : ours.indexes[k];
    if (!v) {
      m.conflict[k] = true;
      ++m.conflicts;
    }
  }
  return m;
}

PalettesMerge merge_palettes(const std::vector<Palette>& base, const std::vector<Palette>& ours,
                             const std::vector<Palette>& theirs) {
  PalettesMerge m;
  // The base's length is not asked: a last palette that one side dropped comes back from the
  // other.
  const size_t count = std::max(ours.size(), theirs.size());
  m.result.resize(count);
  for (size_t n = 0; n < count; ++n) {
    if (n >= theirs.size()) {
      m.result[n] = ours[n];
      continue;
    }
    if (n >= ours.size()) {
      m.result[n] = theirs[n];
      continue;
    }
    for (int c = 0; c < 256; ++c) {
      const std::optional<Colour6> b =
          n < base.size() ? std::optional<Colour6>(entry_of(base[n], c)) : std::nullopt;
      const Colour6 o = entry_of(ours[n], c), t = entry_of(theirs[n], c);
      const std::optional<Colour6> v = pick(b, o, t);
      if (!v) m.conflicts.push_back({static_cast<int>(n) + 1, c, o, t});
      const Colour6 kept = v ? *v : o;
      // Three components an entry: colour 5 fills 15, 16 and 17.
      const size_t at = static_cast<size_t>(c) * 3;
      m.result[n][at] = kept.r;
      m.result[n][at + 1] = kept.g;
      m.result[n][at + 2] = kept.b;
    }
  }
  return m;
}

CatalogueMerge merge_catalogues(const std::vector<CatalogueRecord>& base,
                                const std::vector<CatalogueRecord>& ours,
                                const std::vector<CatalogueRecord>& theirs) {
  const std::map<NameField, int> b = palettes_by_name(base), o = palettes_by_name(ours),
                                 t = palettes_by_name(theirs);
  // Starting from ours keeps the names that theirs lacks, so the loop needs to visit only their
  // names.
  std::map<NameField, int> merged = o;
  CatalogueMerge m;
  for (const auto& [name, their_palette] : t) {
    const std::optional<int> our_palette = palette_of(o, name);
    if (!our_palette) {
      merged[name] = their_palette;
      continue;
    }
    const std::optional<int> v = pick(palette_of(b, name), *our_palette, their_palette);
    if (!v) {
      m.conflicts.push_back({shown_name(record_of(name, 0)), *our_palette, their_palette});
    }
    merged[name] = v ? *v : *our_palette;
  }
  for (const auto& [name, palette] : merged) m.result.push_back(record_of(name, palette));
  sort_records(m.result);
  return m;
}

}  // namespace mox::tool
