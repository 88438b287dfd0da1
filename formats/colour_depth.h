#pragma once

#include <array>
#include <cstdint>

#include "platform/colour_stretch.h"

namespace mox {

// A colour in eight bits a component, as pictures and palette files hold it.
struct Rgb8 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A palette's 256 colours in eight bits a component.
using Colours = std::array<Rgb8, 256>;

// The six-bit value whose stretch lies nearest; on a tie the lower one. Every
// stretched value comes back as the value it came from.
constexpr uint8_t eight_to_six(uint8_t v) {
  int best = 0;
  int best_distance = 256;
  for (int six = 0; six < 64; ++six) {
    const int d = six_to_eight(static_cast<uint8_t>(six)) - v;
    const int distance = d < 0 ? -d : d;
    if (distance < best_distance) {
      best = six;
      best_distance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace mox
