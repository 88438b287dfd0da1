#pragma once

#include <cstdint>
#include <unordered_map>

#include "formats/picture.h"
#include "moxtool/tile_store.h"

namespace mox::tool {

// A 40 by 40 area of a picture in a target palette's indexes.
struct Conversion {
  Tile pixels;
  bool indexes_kept = false;  // the picture's own indexes were taken
  int changed = 0;            // opaque pixels now shown in another colour
  int transparent = 0;        // pixels that became index 0
  int moved = 0;              // pixels whose index differs from the tile file's before
  int new_cycling = 0;        // pixels in 102 to 127 that were not there before
};

// The nearest colour of a palette to an eight-bit colour: least squared
// distance, the lower index on a tie, so an exact match first. Without the
// cycling colours, only the 230 others are candidates. Remembers the
// colours it has seen, so that a whole sheet is quick.
class NearestColour {
 public:
  explicit NearestColour(const Colours& colours, bool without_cycling = false)
      : colours_(colours), without_cycling_(without_cycling) {}
  uint8_t operator()(Rgb8 c);
  bool without_cycling() const { return without_cycling_; }

 private:
  const Colours& colours_;
  bool without_cycling_;
  std::unordered_map<uint32_t, uint8_t> seen_;
};

bool is_cycling_index(uint8_t index);

// How the area's pixels get their indexes.
struct MatchRules {
  // The tile file's indexes when it is there: a pixel whose colour is still
  // the one its index shows keeps that index, so that two equal colours of
  // the palette never swap.
  const Tile* before = nullptr;
  // An indexed picture's indexes as they are, whatever their colours.
  bool keep_indexes = false;
};

// The area at (x0, y0), which lies inside the picture. With keep_indexes,
// or for an indexed picture whose colours equal the target's at every index
// the area uses (and no earlier tile to keep to), the picture's indexes are
// taken. Otherwise each pixel keeps its earlier index where its colour is
// that index's, else takes the picture's index where that shows the same
// colour, else the nearest target colour; a transparent one becomes 0.
Conversion convert_area(const Picture& picture, int x0, int y0, const Colours& target,
                        const MatchRules& rules, NearestColour& nearest);

}  // namespace mox::tool
