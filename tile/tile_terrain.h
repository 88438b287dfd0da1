#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tile/seams.h"
#include "tile/tile.h"

namespace mox {

// Transition tiles between two seamless terrain tiles, for a map editor's
// terrain brush: each tile says which terrain lies at its corners (and, in
// the blob set, at the middle of its sides), and tiles that agree where they
// meet join without a seam.

enum class TerrainSet {
  Corner,  // 16 tiles: each corner one terrain or the other
  Blob,    // 47 tiles: corners and sides, a corner in the second terrain only
           // where both sides beside it are too
};

// The eight points of a tile's border in Tiled's order: top, top right,
// right, bottom right, bottom, bottom left, left, top left. 0 is the first
// terrain, 1 the second, -1 not given (the sides of a corner set).
enum TerrainPoint { kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft, kTopLeft };
using TerrainCorners = std::array<int8_t, 8>;

// The tiles of a set in their order, which the tile names number: a corner
// set by the sum of 1 (top left), 2 (top right), 4 (bottom right) and 8
// (bottom left) for the corners in the second terrain; a blob set by the
// same sum of 1 (top), 2 (right), 4 (bottom), 8 (left), 16 (top left),
// 32 (top right), 64 (bottom right) and 128 (bottom left), its 47 codes
// numbered in increasing order.
std::vector<TerrainCorners> terrain_set_tiles(TerrainSet set);

// What makes the line between the terrains irregular: a value from 0 to 1
// a pixel that wraps round without a seam.
using TerrainMask = std::array<float, kTilePixels>;
// Noise of our own, the same for the same seed.
TerrainMask noise_mask(uint64_t seed);
// A tile the user painted: its lightness, from darkest to lightest.
TerrainMask lightness_mask(const Tile& tile, const LabColours& colours);

// Each pixel from the first terrain or the second, by a field that runs
// from the terrains at the tile's corners (and sides) and the mask; with a
// border, the second terrain's pixels beside the first's take that colour.
// The pixels along an edge depend only on the terrains at that edge's ends
// and middle, so tiles that agree there join as the terrains' insides do.
Tile terrain_tile(const Tile& first, const Tile& second, const TerrainMask& mask,
                  const TerrainCorners& corners, std::optional<uint8_t> border);

// Every tile of a set, in the set's order: what `moxtool terrain` writes
// and the editors' map view shows.
std::vector<Tile> terrain_set(const Tile& first, const Tile& second, TerrainSet set,
                              const TerrainMask& mask, std::optional<uint8_t> border);

// A map of `columns` by `rows` tiles of a corner set, drawn by the corner
// rule from a grid of terrains at the tiles' corners that lies in
// irregular patches of both, the same for the same seed: each place's tile
// number in the set (the sum of its corners in the second terrain, as
// terrain_set_tiles() numbers them), row by row.
std::vector<int> corner_map(int columns, int rows, uint64_t seed);

}  // namespace mox
