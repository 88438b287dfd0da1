/*
 * Draws on a blank Screen and compares the outcome with counts and values worked out by hand.
 * Drawing is checked in the raw array of colour indexes, in single points or in a block read back,
 * and the palette through palette_get. A test that needs the picture as it was copies the array
 * first, since pixels() shows the live screen.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace mox {
namespace {

int count_colour(const Screen& s, int colour) {
  int n = 0;
  for (int i = 0; i < Screen::kWidth * Screen::kHeight; ++i) n += s.pixels()[i] == colour;
  return n;
}

// A block starts with four bytes holding width and height less one, low byte first. Of 129 bytes,
// 4 + 3 * 40 hold three whole rows, so the height reads 2 and the five bytes left over stay 0.
TEST(Screen, BlockGetIntoASmallBufferTakesOnlyTheRowsThatFit) {
  Screen s;
  s.draw_filled_box(kModeReplace, 9, 0, 0, 39, 39);
  std::vector<uint8_t> block(4 + 40 * 3 + 5);  // three rows and a bit
  s.block_get(0, 0, 39, 39, block);
  EXPECT_EQ(block[0], 39);
  EXPECT_EQ(block[2], 2);
  EXPECT_EQ(block[4 + 40 * 3 - 1], 9);
  EXPECT_EQ(block[4 + 40 * 3], 0);
}

TEST(Screen, ViewClipsDrawingAndReading) {
  Screen s;
  s.set_view(10, 10, 19, 19);
  s.draw_filled_box(kModeReplace, 5, 0, 0, 639, 479);
  EXPECT_EQ(count_colour(s, 5), 100);
  std::array<uint8_t, 4 + 400> block;
  block.fill(7);
  block[0] = 19, block[1] = 0, block[2] = 19, block[3] = 0;
  // Coordinates stay those of the whole screen: the 20 by 20 block covers 5 to 24, and the view
  // keeps 10 to 19 of it, 100 pixels.
  s.block_put(kModeReplace, 5, 5, block);
  EXPECT_EQ(count_colour(s, 7), 100);
  EXPECT_EQ(s.get_point(9, 9), 0);
  s.set_view(0, 0, 639, 479);
  EXPECT_EQ(s.get_point(9, 9), 0);
  EXPECT_EQ(s.get_point(10, 10), 7);
}

TEST(Screen, ExclusiveOrTwiceRestores) {
  Screen s;
  s.draw_filled_box(kModeReplace, 24, 100, 100, 120, 120);
  std::vector<uint8_t> before(s.pixels(), s.pixels() + 640 * 480);
  s.draw_box(kModeXor, 24, 95, 95, 110, 110);
  s.draw_line(kModeXor, 24, 90, 130, 130, 90);
  s.draw_line(kModeXor, 24, 90, 130, 130, 90);
  s.draw_box(kModeXor, 24, 95, 95, 110, 110);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.pixels()));
}

TEST(Screen, FillRegionStopsAtOtherColours) {
  Screen t;
  t.draw_line(kModeReplace, 4, 0, 5, 639, 5);
  t.fill_region(0, 0, 0, 8);
  EXPECT_EQ(count_colour(t, 8), 640 * 5);
}

TEST(Screen, TextWiderThan1024PixelsLosesItsLastCharacters) {
  Screen a, b;
  a.draw_text(kModeReplace, 24, 1, std::string(200, 'W'), 0, 0);
  b.draw_text(kModeReplace, 24, 1, std::string(128, 'W'), 0, 0);
  EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + 640 * 480, b.pixels()));
  // Opaque: every pixel of a character cell is painted.
  Screen c;
  c.draw_text(kModeReplace, 24, 0, " ", 0, 0);
  c.draw_text(kModeReplace, 24, 6, "  ", 50, 50);
  EXPECT_EQ(count_colour(c, 6), 2 * 8 * 14);
}

TEST(Screen, PaletteRotationMovesEachColourUpAndWrapsTheLast) {
  Screen s;
  std::array<uint8_t, 768> p{};
  // Neighbouring entries differ by 3, so a shift shows: entry 102 starts with 306 % 64 = 50 and
  // ends with entry 127's 61.
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i % 64);
  s.palette_set(p, 0, 255);
  s.palette_rotate(p, 102, 127, 1);
  std::array<uint8_t, 768> shown{};
  s.palette_get(shown, 0, 255);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(shown[3 * 102 + c], p[3 * 127 + c]);
    EXPECT_EQ(shown[3 * 103 + c], p[3 * 102 + c]);
    EXPECT_EQ(shown[3 * 127 + c], p[3 * 126 + c]);
    EXPECT_EQ(shown[3 * 101 + c], p[3 * 101 + c]);
    EXPECT_EQ(shown[3 * 128 + c], p[3 * 128 + c]);
  }
}

}  // namespace
}  // namespace mox
