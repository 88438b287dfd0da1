#pragma once

#include <cstdint>

namespace mox {

// A display shows the low six bits of each colour component, stretched to
// eight bits so that 63 becomes 255 and >> 2 gives the component back. The
// window, screenshots and exported pictures all use this one stretch, so a
// picture shows exactly the colours on the screen.
constexpr uint8_t six_to_eight(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace mox
