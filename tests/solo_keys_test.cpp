/*
 * Checks digit keys in the solo edition: 8 starts the shift just as * does, while 1 to 7 and 9
 * leave the screen and the file name alone and make no beep. Both tests note what they see at
 * chosen passes through on_pass and judge it after the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "canvas/pointer.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

TEST(SoloKeys, EightStartsTheShiftLikeStar) {
  for (int k : {'8', '*'}) {
    SCOPED_TRACE(static_cast<char>(k));
    SoloRun run;
    Script s = pick(5);
    s.append(paint(0, 0)).move(600, 300).press(k).press(key::kUp);
    bool prompt = false;
    const int in_mode = next_pass(s);
    s.press(key::kEnter).idle(8);
    run.backend.on_pass = [&](int pass) {
      if (pass != in_mode) return;
      prompt =
          shows_text(run.screen, "Use Arrow keys to shift picture around    ", screen_map::kPrompt);
    };
    run.run(park(s));
    hide_pointer(run.editor);
    EXPECT_TRUE(prompt);
    // The painted cell was in row 0. One step up wraps it round to row 39, at y = 151 + 39 = 190,
    // and leaves colour 0 in its old place.
    EXPECT_EQ(run.pixel(411, 151), 0);
    EXPECT_EQ(run.pixel(411, 190), 5);
    EXPECT_TRUE(preview_follows_tile(run.screen));
    EXPECT_TRUE(grid_follows_tile(run.screen));
  }
}

TEST(SoloKeys, OtherDigitsAreDropped) {
  SoloRun run;
  Script s = paint_sample();
  park(s);
  const int first = next_pass(s);
  s.type("12345679").idle(1);
  const int after = next_pass(s);
  std::vector<uint8_t> before, later;
  int beeps_before = -1, beeps_after = -1;
  auto snapshot = [&] {
    return std::vector<uint8_t>(run.screen.pixels(),
                                run.screen.pixels() + Screen::kWidth * Screen::kHeight);
  };
  run.backend.on_pass = [&](int pass) {
    if (pass == first) before = snapshot(), beeps_before = run.backend.beeps();
    if (pass == after) later = snapshot(), beeps_after = run.backend.beeps();
  };
  run.run(s);
  // Two empty vectors would compare equal, so this makes sure that the first snapshot was taken.
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(before == later);
  EXPECT_EQ(beeps_after, beeps_before);
  EXPECT_EQ(run.editor.CurrentFileName, "");
}

}  // namespace
}  // namespace mox::test
