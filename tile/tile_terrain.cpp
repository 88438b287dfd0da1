#include "tile/tile_terrain.h"

#include <algorithm>

namespace mox {

namespace {

constexpr int kSide = kTileSize;
constexpr float kHalf = kSide / 2.0f;

// The mask moves the line between the terrains this far either way, in
// parts of the field's run from one terrain to the other; the field is 0
// or 1 exactly only where a terrain is alone, so neither ever strays there.
constexpr float kMaskReach = 0.8f;

bool in_second(const TerrainCorners& c, TerrainPoint p) {
  return c[p] == 1;
}

TerrainCorners corner_tile(int code) {
  TerrainCorners c;
  c.fill(-1);
  c[kTopLeft] = code & 1 ? 1 : 0;
  c[kTopRight] = code & 2 ? 1 : 0;
  c[kBottomRight] = code & 4 ? 1 : 0;
  c[kBottomLeft] = code & 8 ? 1 : 0;
  return c;
}

// Nullopt for a corner in the second terrain beside a side in the first.
std::optional<TerrainCorners> blob_tile(int code) {
  TerrainCorners c;
  const TerrainPoint order[] = {kTop,     kRight,    kBottom,      kLeft,
                                kTopLeft, kTopRight, kBottomRight, kBottomLeft};
  for (int bit = 0; bit < 8; ++bit) c[order[bit]] = (code >> bit) & 1 ? 1 : 0;
  const auto needs = [&](TerrainPoint corner, TerrainPoint a, TerrainPoint b) {
    return !in_second(c, corner) || (in_second(c, a) && in_second(c, b));
  };
  if (needs(kTopLeft, kTop, kLeft) && needs(kTopRight, kTop, kRight) &&
      needs(kBottomRight, kBottom, kRight) && needs(kBottomLeft, kBottom, kLeft)) {
    return c;
  }
  return std::nullopt;
}

// The field's values at the corners, the sides' middles and the centre, as
// a 3 by 3 grid [row][column]. A side that is not given lies halfway between
// its corners; the centre is the mean of the sides.
using Controls = std::array<std::array<float, 3>, 3>;
Controls controls(const TerrainCorners& c) {
  const auto at = [&](TerrainPoint p) { return static_cast<float>(c[p]); };
  const auto side = [&](TerrainPoint s, TerrainPoint a, TerrainPoint b) {
    return c[s] >= 0 ? at(s) : (at(a) + at(b)) / 2;
  };
  Controls v;
  v[0] = {at(kTopLeft), side(kTop, kTopLeft, kTopRight), at(kTopRight)};
  v[2] = {at(kBottomLeft), side(kBottom, kBottomLeft, kBottomRight), at(kBottomRight)};
  v[1][0] = side(kLeft, kTopLeft, kBottomLeft);
  v[1][2] = side(kRight, kTopRight, kBottomRight);
  v[1][1] = (v[0][1] + v[2][1] + v[1][0] + v[1][2]) / 4;
  return v;
}

// Where the field is taken for pixel column (or row) k, from -1 to 40 (the
// neighbours' pixels beyond the edges): the outermost pixels on the edge
// itself, so that two tiles meeting there take the same values for them.
float sample_at(int k) {
  if (k <= 0) return 0;
  if (k >= kSide - 1) return static_cast<float>(kSide);
  return static_cast<float>(k) + 0.5f;
}

// Straight between the controls, in each quarter of the tile.
float field(const Controls& v, float sx, float sy) {
  const int cx = sx < kHalf ? 0 : 1;
  const int cy = sy < kHalf ? 0 : 1;
  const float u = (sx - cx * kHalf) / kHalf;
  const float w = (sy - cy * kHalf) / kHalf;
  const float top = v[cy][cx] * (1 - u) + v[cy][cx + 1] * u;
  const float bottom = v[cy + 1][cx] * (1 - u) + v[cy + 1][cx + 1] * u;
  return top * (1 - w) + bottom * w;
}

// Whether pixel (x, y), from -1 to 40 each, is of the second terrain.
bool second_at(const Controls& v, const TerrainMask& mask, int x, int y) {
  const int mx = (x + kSide) % kSide;
  const int my = (y + kSide) % kSide;
  const float threshold = 0.5f + kMaskReach * (mask[Tile::offset(mx, my)] - 0.5f);
  return field(v, sample_at(x), sample_at(y)) > threshold;
}

uint64_t mixed(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Values on a lattice of n by n points that wraps round, smoothly between.
void add_octave(std::array<float, kTilePixels>& out, uint64_t seed, int n, float weight) {
  std::vector<float> lattice(static_cast<size_t>(n * n));
  for (size_t k = 0; k < lattice.size(); ++k) {
    lattice[k] = static_cast<float>(mixed(seed * 131 + static_cast<uint64_t>(n) * 7919 + k) >> 40) /
                 static_cast<float>(1 << 24);
  }
  const float cell = static_cast<float>(kSide) / static_cast<float>(n);
  const auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float gx = (static_cast<float>(x) + 0.5f) / cell;
      const float gy = (static_cast<float>(y) + 0.5f) / cell;
      const int i = static_cast<int>(gx);
      const int j = static_cast<int>(gy);
      const float u = smooth(gx - static_cast<float>(i));
      const float w = smooth(gy - static_cast<float>(j));
      const auto at = [&](int a, int b) { return lattice[(b % n) * n + a % n]; };
      const float top = at(i, j) * (1 - u) + at(i + 1, j) * u;
      const float bottom = at(i, j + 1) * (1 - u) + at(i + 1, j + 1) * u;
      out[Tile::offset(x, y)] += weight * (top * (1 - w) + bottom * w);
    }
  }
}

// From the lowest value to the highest as 0 to 1; all alike: 0.5.
TerrainMask stretched(TerrainMask m) {
  const auto [lo, hi] = std::minmax_element(m.begin(), m.end());
  const float low = *lo;
  const float range = *hi - *lo;
  for (float& v : m) v = range > 0 ? (v - low) / range : 0.5f;
  return m;
}

}  // namespace

std::vector<TerrainCorners> terrain_set_tiles(TerrainSet set) {
  std::vector<TerrainCorners> tiles;
  if (set == TerrainSet::Corner) {
    for (int code = 0; code < 16; ++code) tiles.push_back(corner_tile(code));
    return tiles;
  }
  for (int code = 0; code < 256; ++code) {
    if (const auto c = blob_tile(code)) tiles.push_back(*c);
  }
  return tiles;
}

TerrainMask noise_mask(uint64_t seed) {
  TerrainMask m{};
  add_octave(m, seed, 5, 2.0f / 3);
  add_octave(m, seed, 10, 1.0f / 3);
  return stretched(m);
}

TerrainMask lightness_mask(const Tile& tile, const LabColours& colours) {
  TerrainMask m;
  for (size_t k = 0; k < m.size(); ++k) m[k] = colours[tile.indexes[k]].L;
  return stretched(m);
}

Tile terrain_tile(const Tile& first, const Tile& second, const TerrainMask& mask,
                  const TerrainCorners& corners, std::optional<uint8_t> border) {
  const Controls v = controls(corners);
  Tile out;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (!second_at(v, mask, x, y)) {
        out.at(x, y) = first.at(x, y);
        continue;
      }
      const bool edge = border && (!second_at(v, mask, x - 1, y) || !second_at(v, mask, x + 1, y) ||
                                   !second_at(v, mask, x, y - 1) || !second_at(v, mask, x, y + 1));
      out.at(x, y) = edge ? *border : second.at(x, y);
    }
  }
  return out;
}

std::vector<Tile> terrain_set(const Tile& first, const Tile& second, TerrainSet set,
                              const TerrainMask& mask, std::optional<uint8_t> border) {
  std::vector<Tile> tiles;
  for (const TerrainCorners& c : terrain_set_tiles(set)) {
    tiles.push_back(terrain_tile(first, second, mask, c, border));
  }
  return tiles;
}

std::vector<int> corner_map(int columns, int rows, uint64_t seed) {
  // Smooth noise on the corners from a coarse lattice, cut at its median:
  // patches of both terrains, about as much of each.
  constexpr int kLatticeStep = 4;
  const int points_x = columns + 1;
  const int points_y = rows + 1;
  const int lattice_w = points_x / kLatticeStep + 2;
  const auto lattice = [&](int i, int j) {
    const uint64_t k =
        static_cast<uint64_t>(j) * static_cast<uint64_t>(lattice_w) + static_cast<uint64_t>(i);
    return static_cast<float>(mixed(seed * 7877 + k) >> 40);
  };
  std::vector<float> value(static_cast<size_t>(points_x * points_y));
  for (int y = 0; y < points_y; ++y) {
    for (int x = 0; x < points_x; ++x) {
      const int i = x / kLatticeStep;
      const int j = y / kLatticeStep;
      const float u = static_cast<float>(x % kLatticeStep) / kLatticeStep;
      const float w = static_cast<float>(y % kLatticeStep) / kLatticeStep;
      const float top = lattice(i, j) * (1 - u) + lattice(i + 1, j) * u;
      const float bottom = lattice(i, j + 1) * (1 - u) + lattice(i + 1, j + 1) * u;
      // A little of each corner's own, so that the patches' edges are ragged.
      const float grain =
          static_cast<float>(mixed(seed * 31 + static_cast<uint64_t>(y * points_x + x)) >> 40) / 4;
      value[static_cast<size_t>(y * points_x + x)] = top * (1 - w) + bottom * w + grain;
    }
  }
  std::vector<float> sorted = value;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const float median = sorted[sorted.size() / 2];
  const auto second = [&](int x, int y) {
    return value[static_cast<size_t>(y * points_x + x)] >= median ? 1 : 0;
  };
  std::vector<int> map;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      map.push_back(second(x, y) * 1 + second(x + 1, y) * 2 + second(x + 1, y + 1) * 4 +
                    second(x, y + 1) * 8);
    }
  }
  return map;
}

}  // namespace mox
