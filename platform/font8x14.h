#pragma once

#include <array>
#include <cstdint>

namespace mox {

// The built-in 8x14 font for the printable ASCII characters 32 to 126.
// Glyph c - 32, row 0 at the top, bit 7 the leftmost pixel.
extern const std::array<std::array<uint8_t, 14>, 95> kFont8x14;

}  // namespace mox
