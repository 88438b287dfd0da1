/*
 * Brings a 40 by 40 area of a picture into a target palette's indexes. The area's own indexes are
 * copied when that is asked for or when they already show the right colours; otherwise each pixel
 * goes through the nearest-colour search, whose memory is shared by the areas converted with the
 * same object.
 */
#include "moxtool/colour_match.h"

namespace mox::tool {

uint8_t NearestColour::operator()(Rgb8 c) {
  // One byte for each component, so different colours cannot share a key: (1, 2, 3) gives
  // 0x010203.
  const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  const auto it = seen_.find(key);
  if (it != seen_.end()) return it->second;
  int best = 0;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so index 0 is taken at first.
  int best_distance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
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

// Whether every index the area uses shows, opaque, the target's colour.
bool same_colours(const Picture& p, int x0, int y0, const Colours& target) {
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const uint8_t i = p.pixels[at(p, x0 + x, y0 + y)];
      // A picture's palette may hold fewer than 256 colours; this check must come before the
      // lookup.
      if (i >= p.palette.size()) return false;
      const Rgba8 c = p.palette[i];
      if (c.a != 255 || Rgb8{c.r, c.g, c.b} != target[i]) return false;
    }
  }
  return true;
}

}  // namespace

Conversion convert_area(const Picture& p, int x0, int y0, const Colours& target, bool keep_indexes,
                        NearestColour& nearest) {
  Conversion c;
  // With keep_indexes the colours are not compared, and changed stays 0 even if they differ.
  if (p.indexed && (keep_indexes || same_colours(p, x0, y0, target))) {
    c.indexes_kept = true;
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x) {
        c.pixels.at(x, y) = p.pixels[at(p, x0 + x, y0 + y)];
      }
    }
    return c;
  }
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const Rgba8 colour = p.colour_at(x0 + x, y0 + y);
      uint8_t& out = c.pixels.at(x, y);
      // Only alpha 0 counts as transparent; a partly transparent pixel is matched by its colour
      // alone.
      if (colour.a == 0) {
        out = 0;
        ++c.transparent;
        continue;
      }
      const Rgb8 rgb{colour.r, colour.g, colour.b};
      out = nearest(rgb);
      // This holds only if nearest was built on the same colours as target.
      if (target[out] != rgb) ++c.changed;
    }
  }
  return c;
}

}  // namespace mox::tool
