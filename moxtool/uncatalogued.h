#pragma once

#include <string>
#include <vector>

#include "moxtool/tile_store.h"

namespace mox::tool {

// A tile file in the working directory that no catalogue record names: one
// copied in from elsewhere (ROCK.MOX from a FAT disk), which loads by name
// but which the browser, list and sheet do not show until `add` takes it in.
struct UncataloguedTile {
  std::string name;  // the tile name it stands for
  std::string file;
};

// In order of their names; only files that are the ones their names stand
// for (find_tile_file), so that of ROCK.mox and rock.mox only the first.
std::vector<UncataloguedTile> uncatalogued_tiles(const Files& files, const Catalogue& catalogue);

}  // namespace mox::tool
