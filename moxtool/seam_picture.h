#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "moxtool/tiles.h"
#include "tile/seams.h"

namespace mox::tool {

// A picture of tiles laid side by side with the seam pixels that stand out
// marked: each such pixel, on both sides of its seam, gets a frame in the
// opposite of its own colour.
struct PlacedTile {
  const Tile* pixels = nullptr;
  const Colours* colours = nullptr;
  int column = 0;  // in whole tiles
  int row = 0;
};

struct MarkedSeam {
  int column = 0;  // the first tile's place
  int row = 0;
  SeamEdge edge = SeamEdge::Across;
  // Between the tile's column (or row) `boundary` and the next one, which
  // for 39 is the next tile's first.
  int boundary = kSeamSide - 1;
  std::array<bool, kSeamSide> marked{};
};

// An RGBA PNG of `columns` by `rows` tiles, `scale` times enlarged; places
// without a tile are transparent.
void write_seam_picture(const std::filesystem::path& target, int columns, int rows,
                        const std::vector<PlacedTile>& tiles, const std::vector<MarkedSeam>& seams,
                        int scale);

}  // namespace mox::tool
