/*
 * Drives the whole editor with scripted pointer and key input, then checks that the current
 * colour, the display registers, the palette and the drawn read-outs agree. Each case builds its
 * own EditorRun, so no pick or changed component carries over from the case before. Where a test
 * needs the state around one key press, it takes pass numbers while building the script and copies
 * the state in the backend's on_pass hook, which has to be set before the run starts.
 */
#include <gtest/gtest.h>

#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::pick;
using colour::pixels;
using colour::registers;
using colour::shows_only;
using colour::strip_point;

TEST(ColourPick, TakesTheIndexOfThePixelUnderThePointer) {
  struct Case {
    int x, y, buttons;
    int index;  // 1: nothing picked, the start colour stays
  };
  const Case cases[] = {
      {strip_point(0).first, 465, 2, 0},
      {strip_point(127).first, 465, 2, 127},
      {strip_point(128).first, 475, 2, 128},
      {strip_point(255).first, 475, 2, 255},
      {639, 479, 2, 255},
      {35, 461, 1, 7},   // left button one row into the strip
      {35, 460, 1, 1},   // its top row: nothing
      {35, 460, 2, 7},   // the right button picks there too
      {0, 200, 2, 24},   // the grid frame
      {200, 200, 2, 0},  // an empty cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    EditorRun<> run;
    // Moved there first: the left button drags at most one cell a pass.
    run.run(Script{}.move(c.x, c.y).click(c.x, c.y, c.buttons));
    const auto& colour = run.editor.CurrentColour;
    // Where nothing is picked, the same checks run against index 1, so they also prove that the
    // start colour kept its components and its swatch.
    EXPECT_EQ(colour.index, c.index);
    EXPECT_EQ(colour.red, test_palette_byte(1, c.index, 0));
    EXPECT_EQ(colour.green, test_palette_byte(1, c.index, 1));
    EXPECT_EQ(colour.blue, test_palette_byte(1, c.index, 2));
    EXPECT_EQ(run.pixel(30, 430), c.index);  // the swatch
  }
}

// The digits start at cell 16. After 255, the label for 5 puts its two trailing blanks in cells 17
// and 18, where the old second and third digits stood. The 21 cells compared are the length of the
// longest label, 16 + 3 + 2.
TEST(ColourPick, AShorterLabelLeavesNoDigitOfTheLongerOne) {
  struct Case {
    int before, after;
    const char* label;
  };
  const Case cases[] = {
      {255, 5, "Current Color = 5  "},
      {5, 255, "Current Color = 255  "},
      {100, 0, "Current Color = 0  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EditorRun<> run;
    run.run(pick(c.before).append(pick(c.after)));
    // The read-out's header overlaps the label's bottom pixel row.
    EXPECT_TRUE(shows_only(run.screen, screen_map::kCurrentColourText, c.label, 21, 13));
  }
}

TEST(RgbKeys, StepOneComponentOfTheCurrentColourOrAtALimitNothingAtAll) {
  // Test palette 1: colour 30 is (31, 32, 33), colour 0 black, colour 24
  // white, colour 255 (0, 1, 2).
  struct Case {
    int colour;
    int key;
    // Otherwise 0 red, 1 green or 2 blue, used as the offset into the colour's three register
    // bytes.
    int component;  // -1: at a limit
    int step;
  };
  const Case cases[] = {
      {30, key::kF1, 0, -1}, {30, key::kF2, 0, +1}, {30, key::kF3, 1, -1}, {30, key::kF4, 1, +1},
      {30, key::kF5, 2, -1}, {30, key::kF6, 2, +1}, {0, key::kF4, 1, +1},  {255, key::kF6, 2, +1},
      {0, key::kF1, -1, 0},  {0, key::kF3, -1, 0},  {0, key::kF5, -1, 0},  {24, key::kF2, -1, 0},
      {24, key::kF4, -1, 0}, {24, key::kF6, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << " key " << key::scan_code(c.key));
    EditorRun<> run;
    std::vector<uint8_t> regs_before, screen_before, regs_after, screen_after;
    uint64_t sends_before = 0, sends_after = 0;
    CurrentColourState colour_after;
    Script s = pick(c.colour);
    // The order matters: asking for the pass before and after the key is appended gives the two
    // passes that bracket the press.
    const int at_key = next_pass(s);
    s.press(c.key);
    const int after_key = next_pass(s);
    // Registers, pixels and the send count are copied here because the run goes on changing the
    // screen; afterwards only the final state is left.
    run.backend.on_pass = [&](int pass) {
      if (pass == at_key) {
        regs_before = registers(run.screen), screen_before = pixels(run.screen);
        sends_before = run.screen.palette_generation();
      }
      if (pass == after_key) {
        regs_after = registers(run.screen), screen_after = pixels(run.screen);
        sends_after = run.screen.palette_generation();
        colour_after = run.editor.CurrentColour;
      }
    };
    run.run(s);

    // At a limit even the palette must not be sent again, so the send count is compared as well as
    // the visible result.
    if (c.component < 0) {
      EXPECT_EQ(regs_after, regs_before);
      EXPECT_EQ(screen_after, screen_before);
      EXPECT_EQ(sends_after, sends_before);
      EXPECT_EQ(colour_after.red, test_palette_byte(1, c.colour, 0));
      continue;
    }
    auto expected = regs_before;
    // For F1 on colour 30 this is byte 3 * 30 + 0 = 90, going from 31 to 30. Comparing the full
    // register set also catches a change to a neighbouring colour.
    expected[3 * c.colour + c.component] += c.step;
    EXPECT_EQ(regs_after, expected);  // the one byte changed, on display at once
    EXPECT_EQ(sends_after, sends_before + 1);
    const int values[] = {colour_after.red, colour_after.green, colour_after.blue};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(values[k], expected[3 * c.colour + k]);
      const std::string text = readout_text(values[k]);
      // The read-outs stand 32 pixels apart and four cells of 8 pixels are 32 wide, so each check
      // covers its column right up to the next one.
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue.x + 32 * k, screen_map::kRedValue.y,
                             text, 4))
          << text;
    }
  }
}

// Stepping up from 64, 70 or 200 changes nothing, not even to pull the value back to 63, while
// stepping down takes off one: 200 becomes 199.
TEST(RgbKeys, ADamagedComponentAboveTheTopStillStepsDown) {
  // Colour 30 is (70, 200, 64) in a damaged library.
  struct Case {
    int key;
    int red, green, blue;
  };
  const Case cases[] = {
      {key::kF1, 69, 200, 64}, {key::kF2, 70, 200, 64}, {key::kF3, 70, 199, 64},
      {key::kF4, 70, 200, 64}, {key::kF5, 70, 200, 63}, {key::kF6, 70, 200, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(key::scan_code(c.key));
    EditorRun<> run;
    write_file(run.file("palettes.dat"), colour::library_with({{30, 70, 200, 64}}));
    // Stays empty if the awaited pass never comes, and then the comparison with three wanted
    // values fails.
    std::vector<int> entry;
    Script s = pick(30).press(c.key);
    const int after_key = next_pass(s);
    run.backend.on_pass = [&](int pass) {
      // Bytes 90 to 92 are colour 30 in the editor's own palette, which must agree with the
      // separate copy in CurrentColour.
      if (pass == after_key)
        entry = {run.editor.palette[90], run.editor.palette[91], run.editor.palette[92]};
    };
    run.run(s);
    const CurrentColourState& colour = run.editor.CurrentColour;
    const std::vector<int> want{c.red, c.green, c.blue};
    EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue}), want);
    EXPECT_EQ(entry, want);
  }
}

}  // namespace
}  // namespace mox::test
