#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/frame.h"

namespace mox::sdl {

// Which colour indexes look different since the last frame.
using ChangedColours = std::array<bool, 256>;

// The entries whose window colour differs between two colour tables.
ChangedColours changed_colours(const ColourTable& before, const ColourTable& after);

// Rectangles that together hold every screen pixel that must be sent again:
// those whose index changed between the two 640x480 frames of indexes, and
// those whose index is one of `changed`. The screen is looked at in squares
// of kDamageSquare pixels; neighbouring changed squares are joined, so the
// rectangles are few and never overlap. Appends to `out`.
constexpr int kDamageSquare = 16;
void find_damage_rects(const uint8_t* before, const uint8_t* after, const ChangedColours& changed,
                       std::vector<Rect>& out);

}  // namespace mox::sdl
