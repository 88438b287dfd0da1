/*
 * Checks the arithmetic on colour components first as plain functions, then through the editor's
 * Shift keys. The function tests cover stepping with a stop at the ends, rounding eight-bit values
 * to six bits and parsing typed colours. The key tests then expect the same stops at 0 and 63 in
 * the registers, the read-outs and the current colour, and add what only the editor has: palette
 * sends and the undo history.
 */
#include "colour/colour_value.h"

#include <gtest/gtest.h>

#include "platform/colour_stretch.h"
#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::pick;
using colour::shows_only;

// An overshooting step is cut short, not refused: 58 + 8 would be 66 and gives 63. The empty
// result means that the value cannot move that way at all, which callers can tell apart from a
// step that lands on an end.
TEST(ColourValue, AStepStopsAtTheEndItWouldPass) {
  struct Case {
    int value, delta;
    std::optional<int> want;
  };
  const Case cases[] = {
      {30, +8, 38},
      {30, -8, 22},
      {58, +8, 63},
      {5, -8, 0},
      {63, +8, std::nullopt},
      {0, -8, std::nullopt},
      {55, +8, 63},
      {8, -8, 0},
      {62, +1, 63},
      {1, -1, 0},
      {63, +1, std::nullopt},
      {0, -1, std::nullopt},
      // A damaged library byte above 63 still steps down, and never up.
      {70, -8, 62},
      {70, -1, 69},
      {70, +8, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stepped_component(c.value, c.delta), c.want) << c.value << " by " << c.delta;
  }
}

TEST(ColourValue, EightBitValuesGoToTheNearestSixBitOne) {
  // A slow reference: the distance to every six-bit value's stretch.
  for (int v = 0; v <= 255; ++v) {
    const int got = nearest_six_bit(v);
    // These stop the test before a result outside 0..63 is narrowed to a byte, where it could wrap
    // to a plausible value.
    ASSERT_GE(got, 0);
    ASSERT_LE(got, 63);
    for (int s = 0; s <= 63; ++s) {
      // Less-or-equal leaves the choice open when two six-bit values are equally near.
      EXPECT_LE(std::abs(six_to_eight(static_cast<uint8_t>(got)) - v),
                std::abs(six_to_eight(static_cast<uint8_t>(s)) - v))
          << v;
    }
  }
  // Every six-bit value comes back from its own stretch.
  for (int s = 0; s <= 63; ++s)
    EXPECT_EQ(nearest_six_bit(six_to_eight(static_cast<uint8_t>(s))), s);
}

// Decimal components are six-bit values taken as they are, while hex pairs are eight-bit and get
// scaled down. Three well-formed numbers with one above 63 are OutOfRange, however long the number
// is; a wrong count, a sign, a stray letter or hex without its # is NotAColour.
TEST(ColourValue, ParsesThreeNumbersOrEightBitHex) {
  using R = ColourValue::Result;
  struct Case {
    const char* text;
    R result;
    std::array<int, 3> rgb;
  };
  const Case cases[] = {
      {"12 40 63", R::Ok, {12, 40, 63}},
      {"0 0 0", R::Ok, {0, 0, 0}},
      {"  7   8 9 ", R::Ok, {7, 8, 9}},
      {"12,40,63", R::Ok, {12, 40, 63}},
      {"12, 40, 63", R::Ok, {12, 40, 63}},
      {"#FF8000", R::Ok, {63, 32, 0}},
      {"#ff8000", R::Ok, {63, 32, 0}},
      {"#000000", R::Ok, {0, 0, 0}},
      // 0xC0 is 192: 47 shows as 190, 48 as 195; 0xFC is 252: 62 shows as 251.
      {" #30C0FC ", R::Ok, {12, 47, 62}},
      {"64 0 0", R::OutOfRange, {}},
      {"0 0 100", R::OutOfRange, {}},
      {"99999999 1 2", R::OutOfRange, {}},
      {"", R::NotAColour, {}},
      {"12 40", R::NotAColour, {}},
      {"1 2 3 4", R::NotAColour, {}},
      {"12 4A 63", R::NotAColour, {}},
      {"-1 2 3", R::NotAColour, {}},
      {"#FF80", R::NotAColour, {}},
      {"#FF80001", R::NotAColour, {}},
      {"#GG0000", R::NotAColour, {}},
      {"FF8000", R::NotAColour, {}},
      {"#", R::NotAColour, {}},
  };
  for (const Case& c : cases) {
    const ColourValue v = parse_colour_value(c.text);
    EXPECT_EQ(v.result, c.result) << '"' << c.text << '"';
    // After a failure the components are not compared, so callers should not rely on them.
    if (c.result == R::Ok) {
      EXPECT_EQ(v.rgb, c.rgb) << '"' << c.text << '"';
    }
  }
}

TEST(ShiftRgbKeys, StepAComponentByEightStoppingAtTheEnds) {
  // Test palette 1: colour 30 is (31, 32, 33), colour 60 (61, 62, 63),
  // colour 0 black.
  struct Case {
    int colour, key;
    std::array<int, 3> want;
  };
  // The six key codes run in pairs, down then up, for red, green and blue. Offset 3 is thus green
  // up, and 32 + 8 gives 40.
  const Case cases[] = {
      {30, key::kShiftF1, {23, 32, 33}},     {30, key::kShiftF1 + 1, {39, 32, 33}},
      {30, key::kShiftF1 + 2, {31, 24, 33}}, {30, key::kShiftF1 + 3, {31, 40, 33}},
      {30, key::kShiftF1 + 4, {31, 32, 25}}, {30, key::kShiftF6, {31, 32, 41}},
      {60, key::kShiftF1 + 1, {63, 62, 63}},  // 61 + 8 stops at 63
      {2, key::kShiftF1, {0, 4, 5}},          // 3 - 8 stops at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << " key " << key::scan_code(c.key));
    EditorRun<> run;
    run.run(pick(c.colour).press(c.key));
    const CurrentColourState& colour = run.editor.CurrentColour;
    EXPECT_EQ((std::array<int, 3>{colour.red, colour.green, colour.blue}), c.want);
    // The two components that the key does not touch are checked too, both in the registers and as
    // drawn.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(run.screen.registers()[3 * c.colour + k], c.want[k]);
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue.x + 32 * k, screen_map::kRedValue.y,
                             readout_text(c.want[k]), 4));
    }
  }
}

TEST(ShiftRgbKeys, AtAnEndNothingHappensAtAll) {
  // Colour 24 is white (63, 63, 63), colour 0 black.
  const std::pair<int, int> cases[] = {{24, key::kShiftF1 + 1}, {24, key::kShiftF1 + 3},
                                       {24, key::kShiftF6},     {0, key::kShiftF1},
                                       {0, key::kShiftF1 + 2},  {0, key::kShiftF1 + 4}};
  for (const auto& [colour, k] : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << colour << " key " << key::scan_code(k));
    EditorRun<> run;
    Script s = pick(colour);
    // Taken after the pick but before the key, so that the palette sends of start-up and picking
    // are not counted against the key.
    const int at_key = next_pass(s);
    s.press(k);
    uint64_t sends_before = 0;
    run.backend.on_pass = [&](int pass) {
      if (pass == at_key) {
        sends_before = run.screen.palette_generation();
      }
    };
    run.run(s.idle(1));
    EXPECT_EQ(run.screen.palette_generation(), sends_before);
    // A press without effect must leave no undo step, or the next undo would seem to do nothing.
    EXPECT_TRUE(run.editor.history.colours().done.empty());
  }
}

TEST(ShiftRgbKeys, PressesOfOneKeyOnOneColourAreOneUndoStep) {
  EditorRun<> run;
  // 31 up by eight three times: 39, 47, 55; then F2 once, a step of its own.
  Script s = pick(30).press(key::kShiftF1 + 1).press(key::kShiftF1 + 1).press(key::kShiftF1 + 1);
  // F2 takes red from 55 to 56. The first undo returns to 55, the second goes back over the three
  // merged presses to 31.
  s.press(key::kF2).press(key::kCtrlZ);
  const int after_first_undo = next_pass(s);
  s.press(key::kCtrlZ);
  // No register byte can be -1, so a pass that never comes fails the check.
  int red_between = -1;
  run.backend.on_pass = [&](int pass) {
    // Sampled between the two undos, since the end of the run shows only the result of both. Byte
    // 90 is the red of colour 30.
    if (pass == after_first_undo) red_between = run.screen.registers()[90];
  };
  run.run(s.idle(1));
  EXPECT_EQ(red_between, 55);
  EXPECT_EQ(run.screen.registers()[90], 31);
  EXPECT_EQ(run.editor.CurrentColour.red, 31);
}

}  // namespace
}  // namespace mox::test
