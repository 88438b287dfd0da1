/*
 * Checks that shifting and the other tile commands change all nine copies of the tile alike, with
 * the grid following. Most tests paint a sample, run one command, park the pointer and compare the
 * screen with a tile computed apart from the editor's drawing. expect_everywhere does that
 * comparison.
 */
#include <gtest/gtest.h>

#include "canvas/pointer.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

// After the run, all nine copies must hold `want` and the grid must show it.
void expect_everywhere(SoloRun& run, const Tile& want) {
  hide_pointer(run.editor);
  EXPECT_TRUE(shows_picture(run.screen, want));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
}

TEST(SoloShift, OneStepMovesTheWrappingLineInAllCopies) {
  for (int k : {key::kUp, key::kDown, key::kLeft, key::kRight}) {
    SCOPED_TRACE(k);
    SoloRun run;
    Script s = paint_sample();
    s.press('*').press(k).press(key::kEnter).idle(7);
    run.run(park(s));
    expect_everywhere(run, shifted_by_arrow(sample_picture(), k));
  }
}

TEST(SoloShift, UpPutsTheTopRowAtTheBottom) {
  SoloRun run;
  // Only row 0 is painted, in colour 5, so after one step up that colour must be in the bottom row
  // and nowhere in the top one.
  Script s = pick(5);
  s.append(paint_row(0)).press('*').press(key::kUp).press(key::kEnter).idle(7);
  run.run(park(s));
  hide_pointer(run.editor);
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; i < 40; ++i) {
        // Copies begin at (411, 151) and lie 40 pixels apart. In the first copy y = 190 must hold
        // 5 and y = 151 must hold 0.
        ASSERT_EQ(run.pixel(411 + 40 * c + i, 151 + 40 * r + 39), 5);
        ASSERT_EQ(run.pixel(411 + 40 * c + i, 151 + 40 * r), 0);
      }
    }
  }
}

TEST(SoloShift, FortyStepsGiveTheStart) {
  for (int k : {key::kUp, key::kDown, key::kLeft, key::kRight}) {
    SCOPED_TRACE(k);
    SoloRun run;
    Script s = paint_sample();
    s.press('*');
    // The tile is 40 pixels wide and high, so 40 steps carry each line once round to its own
    // place.
    for (int n = 0; n < 40; ++n) s.press(k);
    s.press(key::kEsc).idle(7);
    run.run(park(s));
    expect_everywhere(run, sample_picture());
  }
}

TEST(SoloCommands, EveryCommandLeavesTheNineCopiesEqual) {
  const Tile start = sample_picture();
  Tile filled = start;
  // Expects every pixel of colour 0 to turn 200, which holds only if the fill reaches all of them
  // from the one point where F is pressed.
  for (uint8_t& c : filled.indexes) c = c == 0 ? 200 : c;
  struct Case {
    const char* name;
    Script script;
    Tile want;
  };
  const Case cases[] = {
      {"fill", pick(200).move(205, 205).press('F'), filled},
      {"clear", Script{}.press('C'), Tile{}},
      {"mirror", Script{}.press('M'), mirror(start)},
      {"rotate", Script{}.press('R'), turn_clockwise(start)},
      {"load", Script{}.press('L').type("BRICK").press(key::kEnter), striped_picture()},
      {"shift", Script{}.press('*').press(key::kLeft).press(key::kUp).press(key::kEnter).idle(7),
       shifted_by_arrow(shifted_by_arrow(start, key::kLeft), key::kUp)},
  };
  // Each case gets a run of its own, so no command works on the result of another. The BRICK file
  // is there in all of them, though only the load reads it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoloRun run;
    write_tile(run.files, "BRICK.mox", striped_picture());
    Script s = paint_sample();
    s.append(c.script);
    run.run(park(s));
    expect_everywhere(run, c.want);
  }
}

}  // namespace
}  // namespace mox::test
