// Checks the palette library that the build generates and ships with the editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPaletteCount = 100;
constexpr int kPaletteBytes = 768;
constexpr int kInterfaceColour = 24;
constexpr int kCycleFirst = 102;
constexpr int kCycleLast = 127;

// The cycling range moves one position per rotation; a neighbour that differs by more than this
// in any component shows as a jump. A smooth ramp over the full 0..63 range and back needs about
// five per step, so this leaves room for brisk ramps and still catches a seam at 127 -> 102.
constexpr int kMaxCycleStep = 12;

std::vector<std::uint8_t> read_library() {
  std::ifstream in(MOX_DEFAULT_PALETTES, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DefaultPalettes : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = read_library();
    ASSERT_EQ(bytes_.size(), static_cast<std::size_t>(kPaletteCount * kPaletteBytes))
        << MOX_DEFAULT_PALETTES;
  }

  // Component k (0 red, 1 green, 2 blue) of colour c in palette n (numbered from 1).
  int component(int n, int c, int k) const { return bytes_[(n - 1) * kPaletteBytes + 3 * c + k]; }

  // Brightness of a colour as the eye weighs it, 0..1.
  double luminance(int n, int c) const {
    return (0.299 * component(n, c, 0) + 0.587 * component(n, c, 1) + 0.114 * component(n, c, 2)) /
           63.0;
  }

  int largest_component_step(int n, int a, int b) const {
    int step = 0;
    for (int k = 0; k < 3; ++k)
      step = std::max(step, std::abs(component(n, a, k) - component(n, b, k)));
    return step;
  }

  std::vector<std::uint8_t> bytes_;
};

TEST_F(DefaultPalettes, EveryComponentIsSixBit) {
  const auto wide =
      std::find_if(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b > 63; });
  EXPECT_TRUE(wide == bytes_.end()) << "byte " << (wide - bytes_.begin()) << " is above 63";
}

TEST_F(DefaultPalettes, EachPaletteHasBlackBackgroundLightInterfaceAndSmoothCycle) {
  for (int n = 1; n <= kPaletteCount; ++n) {
    SCOPED_TRACE("palette " + std::to_string(n));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(component(n, 0, k), 0);

    // Text, frames and the pointer are drawn in colour 24 on colour 0.
    EXPECT_GT(luminance(n, kInterfaceColour), 0.7);

    // The step from 127 back to 102 counts like every other.
    int largest = 0;
    int largest_at = kCycleFirst;
    int lowest = 63;
    int highest = 0;
    for (int c = kCycleFirst; c <= kCycleLast; ++c) {
      const int next = c == kCycleLast ? kCycleFirst : c + 1;
      const int step = largest_component_step(n, c, next);
      if (step > largest) {
        largest = step;
        largest_at = c;
      }
      for (int k = 0; k < 3; ++k) {
        lowest = std::min(lowest, component(n, c, k));
        highest = std::max(highest, component(n, c, k));
      }
    }
    EXPECT_LE(largest, kMaxCycleStep) << "after colour " << largest_at;
    // A range that barely changes would make cycling show nothing.
    EXPECT_GE(highest - lowest, 16);
  }
}

TEST_F(DefaultPalettes, PalettesDifferClearlyFromEachOther) {
  // An average difference of one step per component keeps near-duplicates out.
  for (int a = 1; a <= kPaletteCount; ++a) {
    for (int b = a + 1; b <= kPaletteCount; ++b) {
      int total = 0;
      for (int i = 0; i < kPaletteBytes; ++i) {
        total += std::abs(component(a, i / 3, i % 3) - component(b, i / 3, i % 3));
      }
      EXPECT_GE(total, kPaletteBytes) << "palettes " << a << " and " << b;
    }
  }
}

}  // namespace
