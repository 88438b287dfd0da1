#pragma once

#include <string>
#include <vector>

#include "formats/tsx.h"

namespace mox::tool {

// Where each tile of a sheet goes. A map drawn on an earlier sheet names its
// tiles by their places, so a tile named in the earlier tileset keeps its
// place; a tile new since then takes a place past all the earlier ones, and
// an earlier tile that is gone leaves its place blank, so that no other
// tile moves into it, and takes it again when it comes back.
struct GonePlace {
  int id = 0;
  std::string name;
  bool already = false;  // the place was blank with the name before
};

struct SheetPlaces {
  std::vector<int> place;  // for each tile, in the order given
  int count = 0;           // places in all, blank ones included
  std::vector<GonePlace> gone;
};

// `earlier` null: the tiles in the order given.
SheetPlaces place_tiles(const std::vector<std::string>& names, const Tileset* earlier);

}  // namespace mox::tool
