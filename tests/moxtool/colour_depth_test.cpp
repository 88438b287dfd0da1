/*
 * Checks both conversions between six-bit and eight-bit colour levels over their whole ranges: the
 * stretch against a formula, the way back as its exact inverse and as the nearest choice.
 */
#include "formats/colour_depth.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mox {
namespace {

TEST(ColourDepth, SixToEightStretchesSoThatFullIsFull) {
  for (int v = 0; v < 64; ++v) {
    // The plain reference: the value scaled to 0..255 as the display does.
    EXPECT_EQ(six_to_eight(static_cast<uint8_t>(v)), (v * 4) | (v / 16)) << v;
  }
  EXPECT_EQ(six_to_eight(63), 255);
  EXPECT_EQ(six_to_eight(64 + 5), six_to_eight(5)) << "only the low six bits show";
}

TEST(ColourDepth, EightToSixIsTheNearestAndGivesEveryStretchBack) {
  for (int v = 0; v < 64; ++v) {
    EXPECT_EQ(eight_to_six(six_to_eight(static_cast<uint8_t>(v))), v) << v;
  }
  // Distances are compared, not six-bit values, so a tie passes either way: 2 lies midway between
  // the stretched levels 0 and 4.
  for (int e = 0; e < 256; ++e) {
    const int got = six_to_eight(eight_to_six(static_cast<uint8_t>(e)));
    for (int v = 0; v < 64; ++v) {
      EXPECT_LE(std::abs(got - e), std::abs(six_to_eight(static_cast<uint8_t>(v)) - e)) << e;
    }
  }
}

}  // namespace
}  // namespace mox
