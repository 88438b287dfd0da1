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
};

// The nearest colour of a palette to an eight-bit colour: least squared
// distance, the lower index on a tie. Remembers the colours it has seen, so
// that a whole sheet is quick.
class NearestColour {
 public:
  explicit NearestColour(const Colours& colours) : colours_(colours) {}
  uint8_t operator()(Rgb8 c);

 private:
  const Colours& colours_;
  std::unordered_map<uint32_t, uint8_t> seen_;
};

// The area at (x0, y0), which lies inside the picture. An indexed picture
// whose colours equal the target's at every index the area uses keeps its
// indexes; so does any indexed picture with keep_indexes. Otherwise every
// pixel gets the nearest target colour, and a transparent one index 0.
Conversion convert_area(const Picture& picture, int x0, int y0, const Colours& target,
                        bool keep_indexes, NearestColour& nearest);

}  // namespace mox::tool
