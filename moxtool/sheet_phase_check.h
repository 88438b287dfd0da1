#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "moxtool/tile_store.h"

namespace mox::tool {

// The phases that sheet --animate adds are made from their tile: an edit
// painted on one would be lost at the next sheet, so unsheet names it.
struct EditedPhase {
  std::string of;
  int phase = 0;
  int pixels = 0;
};

// The pixels of the cell at (x0, 0) of the band that do not show the
// colour that the tile's phase gives them.
int edited_pixels(const Picture& band, int x0, const Tile& tile, int phase, const Colours& colours);

// "WATER phase 7: 121 pixels edited"
std::string edited_phase_text(const EditedPhase& e);

// The phase cells of a cut, each checked against its tile as it was
// before (its file) or, for a new tile, as it is cut now.
class PhaseChecks {
 public:
  PhaseChecks(const Files& files, const TileFiles& existing) : files_(files), existing_(existing) {}
  // The tiles whose phases are checked.
  void want(const std::string& tile) { wanted_.insert(tile); }
  // A tile as the cut makes it, for its phases that lack a file.
  void tile_cut(const std::string& name, const Tile& tile);
  // The cell of a phase of `of`, at x0 of the band, in the tile's colours.
  void check(const std::string& of, int phase, const Picture& band, int x0, const Colours& colours);
  // Every phase found edited, by tile and phase.
  std::vector<EditedPhase> edited();

 private:
  struct Waiting {
    std::string of;
    int phase = 0;
    Picture pixels;
    const Colours* colours = nullptr;
  };
  const Tile* reference(const std::string& name);

  const Files& files_;
  const TileFiles& existing_;
  std::set<std::string> wanted_;
  std::map<std::string, std::optional<Tile>> before_;
  std::map<std::string, Tile> cut_;
  std::vector<Waiting> waiting_;
  std::vector<EditedPhase> edited_;
};

}  // namespace mox::tool
