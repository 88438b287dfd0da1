#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "moxtool/tile_store.h"

namespace mox::tool {

// A tile file in the working directory that no catalogue record names: one
// copied in from elsewhere (ROCK.MOX from a FAT disk), which loads by name
// but which the browser, list and sheet do not show until `add` takes it in.
struct UncataloguedTile {
  std::string name;  // the tile name it stands for
  std::string file;
  // The palette of its record when an editor's start-up dropped that,
  // its file being gone at the time.
  std::optional<int> palette_before;
};

// In order of their names; only files that are the ones their names stand
// for (find_tile_file), so that of ROCK.mox and rock.mox only the first.
std::vector<UncataloguedTile> uncatalogued_tiles(const Files& files, const Catalogue& catalogue);

// The palettes names were catalogued with when an editor's start-up dropped
// their records (formats/dropped_records.h), read once.
class PalettesBefore {
 public:
  explicit PalettesBefore(const Files& files);
  // The name's, when it is one of the library's.
  std::optional<int> of(const std::string& name) const;

 private:
  std::unordered_map<std::string, int> palettes_;
};

}  // namespace mox::tool
