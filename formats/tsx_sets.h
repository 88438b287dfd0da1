#pragma once

#include <array>
#include <string>
#include <vector>

#include "formats/colour_depth.h"

namespace mox {

// The parts of a Tiled tileset beyond the tiles' names: terrain sets for
// Tiled's terrain brush (wang sets) and tile animations.

struct WangColour {
  std::string name;
  Rgb8 colour;
  int tile = -1;  // the tile that shows it, or -1
};

// A tile's terrains in Tiled's order: top, top right, right, bottom right,
// bottom, bottom left, left, top left; 1 is the first colour, 0 none.
using WangId = std::array<int, 8>;

struct WangTile {
  int tile = 0;
  WangId wang{};
};

struct WangSet {
  std::string name;
  std::string type;  // "corner", "edge" or "mixed"
  std::vector<WangColour> colours;
  std::vector<WangTile> tiles;
};

// "#rrggbb", as Tiled writes a colour.
std::string hex_colour(const Rgb8& colour);

// <wangsets> with each set, after the tiles; empty when there are none.
std::string tsx_wangsets(const std::vector<WangSet>& sets);

// One frame of a tile's animation: which tile shows, for how long.
struct TileFrame {
  int tile = 0;
  int duration_ms = 0;
};

// <animation> inside a tile's element; empty without frames.
std::string tsx_animation(const std::vector<TileFrame>& frames);

}  // namespace mox
