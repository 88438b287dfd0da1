#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

#include "formats/colour_depth.h"

namespace mox {

// The rows of a picture, asked for one at a time: fills `row` (the picture's
// width in colour indexes) with row y.
using GifRowSource = std::function<void(int y, uint8_t* row)>;

// Writes the same pixels once for each colour table given, each frame with
// its own table, shown for delay_cs hundredths of a second, looping for
// ever. One table gives a still picture. Written with giflib's encoder;
// throws std::runtime_error when the writing fails.
void write_gif(std::FILE* out, int width, int height, std::span<const Colours> frames, int delay_cs,
               const GifRowSource& rows);

}  // namespace mox
