#include <gtest/gtest.h>

#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::pick;
using colour::registers;
using colour::shows_only;

// The palette after `turns` rotations, written out the slow way: every
// colour of 102..127 has moved up `turns` places, wrapping from 127 to 102.
std::vector<uint8_t> rotated(const std::vector<uint8_t>& p, int turns) {
  std::vector<uint8_t> out = p;
  for (int j = 0; j < 26; ++j) {
    const int to = 102 + (j + turns) % 26;
    for (int c = 0; c < 3; ++c) out[3 * to + c] = p[3 * (102 + j) + c];
  }
  return out;
}

// Delay 0 (fifteen steps down from 150), then cycling on: the key passes
// are 0 to 15 and every pass from 16 on rotates once.
Script fastest_cycling() {
  Script s;
  for (int i = 0; i < 15; ++i) s.press(',');
  return s.press('P');
}
constexpr int kFirstRotatingPass = 16;

TEST(Cycling, DelayKeysStepByTenAndStopAtTheirLimits) {
  struct Case {
    int key;
    int presses;
    int delay;
  };
  const Case cases[] = {
      {'<', 1, 140}, {'<', 15, 0},   {'<', 16, 0},   {',', 15, 0},   {',', 20, 0},
      {'>', 1, 160}, {'>', 60, 750}, {'>', 61, 750}, {'.', 60, 750}, {'.', 70, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.key) << " x" << c.presses);
    EditorRun<> run;
    Script s;
    for (int i = 0; i < c.presses; ++i) s.press(c.key);
    run.run(s);
    EXPECT_EQ(run.editor.CycleDelay, c.delay);
    EXPECT_FALSE(run.editor.CyclingOn);
  }
}

TEST(Cycling, OnlyWhileCyclingIsOffMayTheBackendWaitForInput) {
  EditorRun<> run;
  std::vector<bool> may_wait;  // before each read
  run.backend.on_pass = [&](int) { may_wait.push_back(run.backend.may_wait()); };
  run.run(Script{}.idle(2).press('P').idle(2).press('P').idle(2));
  ASSERT_GE(may_wait.size(), 9u);
  // The main loop's first read already may wait; the pass that reads P
  // switches at once, so the next read is timed again.
  const std::vector<bool> expected = {true, true, true, false, false, false, true, true, true};
  EXPECT_EQ(std::vector<bool>(may_wait.begin(), may_wait.begin() + 9), expected);
}

TEST(Cycling, OffTheCounterStillRunsAndResetsEveryDelayPlusOnePasses) {
  EditorRun<> run;
  const auto start = test_palette(1);
  std::vector<int> counter;
  bool palette_changed = false;
  run.backend.on_pass = [&](int) {
    counter.push_back(run.editor.CycleCounter);
    if (registers(run.screen) != start) palette_changed = true;
  };
  run.run(Script{}.idle(400));
  ASSERT_GE(counter.size(), 401u);
  for (int n = 0; n <= 400; ++n) ASSERT_EQ(counter[n], n % 151) << "after " << n << " passes";
  EXPECT_FALSE(palette_changed);
}

TEST(Cycling, AtDelayZeroEveryPassRotatesAndTwentySixRestoreTheRange) {
  EditorRun<> run;
  const auto start = test_palette(1);
  std::vector<std::vector<uint8_t>> seen;  // registers after each pass
  run.backend.on_pass = [&](int) {
    seen.push_back(registers(run.screen));
    ASSERT_EQ(std::vector<uint8_t>(run.editor.palette.begin(), run.editor.palette.end()),
              seen.back());
  };
  run.run(fastest_cycling().idle(30));
  ASSERT_GE(seen.size(), static_cast<size_t>(kFirstRotatingPass + 31));
  for (int n = 0; n <= kFirstRotatingPass; ++n) EXPECT_EQ(seen[n], start) << n;
  for (int turns = 1; turns <= 30; ++turns) {
    EXPECT_EQ(seen[kFirstRotatingPass + turns], rotated(start, turns)) << turns;
  }
  EXPECT_NE(seen[kFirstRotatingPass + 25], start);
  EXPECT_EQ(seen[kFirstRotatingPass + 26], start);
}

TEST(Cycling, ThePaletteLeftIsStoredInItsRotatedPhase) {
  // Five rotations, cycling off again (its own pass rotates once more), then
  // + and -: palette 1 is stored and shown again in that phase.
  EditorRun<> run;
  std::vector<uint8_t> file_on_2;
  std::vector<uint8_t> back_on_1;
  const int off_pass = kFirstRotatingPass + 5;
  run.backend.on_pass = [&](int pass) {
    if (pass == off_pass + 2) file_on_2 = read_file(run.file("palettes.dat"));
    if (pass == off_pass + 3) back_on_1 = registers(run.screen);
  };
  run.run(fastest_cycling().idle(5).press('P').press('+').press('-'));
  const auto phase = rotated(test_palette(1), 6);
  ASSERT_EQ(file_on_2.size(), 76800u);
  EXPECT_EQ(std::vector<uint8_t>(file_on_2.begin(), file_on_2.begin() + 768), phase);
  EXPECT_EQ(back_on_1, phase);
}

TEST(Cycling, GoesOnInTheNextPaletteAfterAStep) {
  EditorRun<> run;
  std::vector<std::vector<uint8_t>> seen;
  run.backend.on_pass = [&](int) { seen.push_back(registers(run.screen)); };
  run.run(fastest_cycling().idle(2).press('+').idle(3));
  const int step_pass = kFirstRotatingPass + 2;
  ASSERT_GE(seen.size(), static_cast<size_t>(step_pass + 5));
  for (int turns = 0; turns <= 3; ++turns) {
    EXPECT_EQ(seen[step_pass + 1 + turns], rotated(test_palette(2), turns)) << turns;
  }
}

// Colour 110 of palette 1 is (47, 48, 49) when picked; the entry then takes
// other colours as the range turns. The pick takes two passes, so a key
// after `idle` passes of cycling finds the range turned idle + 1 times: its
// own pass turns it before the key runs.
constexpr int kPickPasses = 2;
int pass_after_cycling(int idle) {
  return kPickPasses + kFirstRotatingPass + idle;
}

TEST(Cycling, TheReadOutKeepsThePickedValuesWhileAnRgbKeyStepsTheEntryAsItIs) {
  EditorRun<> run;
  std::vector<uint8_t> after_key;
  const int key_pass = pass_after_cycling(7);
  run.backend.on_pass = [&](int pass) {
    if (pass == key_pass) {
      EXPECT_NE(registers(run.screen)[330], 47);
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue, " 47 ", 4));
      EXPECT_TRUE(
          shows_only(run.screen, screen_map::kCurrentColourText, "Current Color = 110  ", 21, 13));
    }
    if (pass == key_pass + 1) after_key = registers(run.screen);
  };
  run.run(pick(110).append(fastest_cycling()).idle(7).press(key::kF2));
  // F2 raised the red of what the entry held then, and nothing else.
  auto want = rotated(test_palette(1), 8);
  ++want[330];
  ASSERT_EQ(after_key.size(), 768u);
  EXPECT_EQ(after_key[330], want[330]);
  EXPECT_EQ(after_key[331], want[331]);
  EXPECT_EQ(after_key[332], want[332]);
  EXPECT_EQ(run.editor.CurrentColour.index, 110);
  EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue, readout_text(want[330]), 4));
  EXPECT_TRUE(shows_only(run.screen, screen_map::kGreenValue, readout_text(want[331]), 4));
}

TEST(Cycling, OnceStoppedTheReadOutShowsTheEntryAndAnRgbKeyChangesOneComponent) {
  EditorRun<> run;
  std::vector<uint8_t> before_key, after_key;
  const int off_pass = pass_after_cycling(7);
  run.backend.on_pass = [&](int pass) {
    if (pass == off_pass + 1) {
      before_key = registers(run.screen);
      for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue.x + 32 * c,
                               screen_map::kRedValue.y, readout_text(before_key[330 + c]), 4));
      }
    }
    if (pass == off_pass + 2) after_key = registers(run.screen);
  };
  run.run(pick(110).append(fastest_cycling()).idle(7).press('P').press(key::kF2));
  const auto stopped = rotated(test_palette(1), 8);
  ASSERT_EQ(before_key, stopped);
  auto want = stopped;
  ++want[330];
  EXPECT_EQ(after_key, want);
  EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue, readout_text(want[330]), 4));
  EXPECT_TRUE(shows_only(run.screen, screen_map::kGreenValue, readout_text(want[331]), 4));
  EXPECT_TRUE(shows_only(run.screen, screen_map::kBlueValue, readout_text(want[332]), 4));
}

}  // namespace
}  // namespace mox::test
