#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mox {

// A palette: 256 entries of red, green, blue, each 0 to 63, as the display's
// registers hold them and the palette library stores them.
inline constexpr size_t kPaletteBytes = 768;
using Palette = std::array<uint8_t, kPaletteBytes>;

// Colour cycling turns these entries, one place a step.
inline constexpr int kFirstCycledColour = 102;
inline constexpr int kLastCycledColour = 127;
inline constexpr int kCycledColours = kLastCycledColour - kFirstCycledColour + 1;
// The cycling takes a step every CycleDelay + 1 passes of the main loop:
// 150 at start, 0 to 750.
inline constexpr int kStartCycleDelay = 150;
inline constexpr int kSlowestCycleDelay = 750;

// The entry every frame, text and prompt of the editors is drawn in.
inline constexpr int kInterfaceColour = 24;

}  // namespace mox
