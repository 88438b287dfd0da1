#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/colour_depth.h"

namespace mox {

// A GIF's colour table as a palette file: the global table, else the first
// image's own. Only the header, the extensions before the first image and
// its descriptor are read, never the picture's data.
struct GifColourTable {
  bool ok = false;
  std::string error;  // why there is no table, when not ok
  std::vector<Rgb8> colours;
};

GifColourTable read_gif_colour_table(std::span<const uint8_t> bytes);

}  // namespace mox
