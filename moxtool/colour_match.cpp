#include "moxtool/colour_match.h"

#include "moxtool/cycling_frames.h"

namespace mox::tool {

bool is_cycling_index(uint8_t index) {
  return index >= kFirstCycledColour && index <= kLastCycledColour;
}

uint8_t NearestColour::operator()(Rgb8 c) {
  const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  const auto it = seen_.find(key);
  if (it != seen_.end()) return it->second;
  int best = 0;
  int best_distance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    if (without_cycling_ && is_cycling_index(static_cast<uint8_t>(i))) continue;
    const int dr = colours_[i].r - c.r;
    const int dg = colours_[i].g - c.g;
    const int db = colours_[i].b - c.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  seen_[key] = static_cast<uint8_t>(best);
  return static_cast<uint8_t>(best);
}

namespace {

size_t at(const Picture& p, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
}

// Whether the picture's index i shows, opaque, the target's colour i.
bool same_colour(const Picture& p, uint8_t i, const Colours& target) {
  if (i >= p.palette.size()) return false;
  const Rgba8 c = p.palette[i];
  return c.a == 255 && Rgb8{c.r, c.g, c.b} == target[i];
}

bool same_colours(const Picture& p, int x0, int y0, const Colours& target) {
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      if (!same_colour(p, p.pixels[at(p, x0 + x, y0 + y)], target)) return false;
    }
  }
  return true;
}

void count_against_before(Conversion& c, const Tile* before) {
  for (size_t k = 0; k < c.pixels.indexes.size(); ++k) {
    const uint8_t now = c.pixels.indexes[k];
    const uint8_t was = before ? before->indexes[k] : 0;
    if (before && now != was) ++c.moved;
    if (is_cycling_index(now) && !(before && is_cycling_index(was))) ++c.new_cycling;
  }
}

}  // namespace

Conversion convert_area(const Picture& p, int x0, int y0, const Colours& target,
                        const MatchRules& rules, NearestColour& nearest) {
  Conversion c;
  const bool whole_picture_indexes =
      rules.keep_indexes ||
      (!rules.before && !nearest.without_cycling() && p.indexed && same_colours(p, x0, y0, target));
  if (p.indexed && whole_picture_indexes) {
    c.indexes_kept = true;
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x) {
        c.pixels.at(x, y) = p.pixels[at(p, x0 + x, y0 + y)];
      }
    }
    count_against_before(c, rules.before);
    return c;
  }
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const size_t k = static_cast<size_t>(y * kTileSize + x);
      const Rgba8 colour = p.colour_at(x0 + x, y0 + y);
      uint8_t& out = c.pixels.indexes[k];
      if (colour.a == 0) {
        out = 0;
        ++c.transparent;
        continue;
      }
      const Rgb8 rgb{colour.r, colour.g, colour.b};
      if (rules.before && target[rules.before->indexes[k]] == rgb) {
        out = rules.before->indexes[k];
        continue;
      }
      const uint8_t own = p.indexed ? p.pixels[at(p, x0 + x, y0 + y)] : 0;
      if (p.indexed && same_colour(p, own, target) &&
          !(nearest.without_cycling() && is_cycling_index(own))) {
        out = own;
        continue;
      }
      out = nearest(rgb);
      if (target[out] != rgb) ++c.changed;
    }
  }
  count_against_before(c, rules.before);
  return c;
}

}  // namespace mox::tool
