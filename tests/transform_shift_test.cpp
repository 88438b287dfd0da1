/*
 * Drives the shift mode, entered with * and left with Enter or Esc, and checks the tile, grid,
 * prompt line and names during and after it. ShiftRun's constructor only prepares the slots and
 * the script; a test can then add hooks, skipped reads or further keys before it runs the script
 * and checks the end state. Hooks inside the mode are placed by offsets from star, the read that
 * takes the *. Expected tiles come from shifted_by_arrow, which the first test also checks against
 * literal rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/canvas_test_support.h"

namespace mox::test {
namespace {

// The four trailing spaces bring the text to 42 characters, the width of the blank string expected
// once the prompt is wiped.
const std::string kPrompt = "Use Arrow keys to shift picture around    ";

Tile top_row(int colour) {
  Tile t;
  for (int i = 0; i < 40; ++i) t.at(i, 0) = static_cast<uint8_t>(colour);
  return t;
}

Script keys_of(const std::vector<int>& keys) {
  Script s;
  for (int k : keys) s.press(k);
  return s;
}

// Slot 7 holds `picture` and its neighbour 8 another one; then *, the passes
// inside the mode and the end key. The reads inside the mode are left out
// of the grid check.
struct ShiftRun {
  ShiftRun(const Tile& picture, const Script& inside, int end_key = key::kEnter)
      : picture(picture) {
    // The hook captures `this` and runs after the constructor has returned, so a ShiftRun must
    // stay where it was built until its script has run.
    r.at(0, [this] {
      r.put_slot(7, this->picture);
      r.put_slot(8, neighbour);
      r.run.editor.CurrentFileName = "WORK";
      r.run.editor.SlotTable[7].name = "SEVEN";
    });
    script.press('7');
    // Must be taken between '7' and '*' to number the read that gets the '*'. With two keys
    // inside, they are read at star + 1 and star + 2 and the end key at star + 3. The grid lags
    // behind the tile during these reads, so comparing the two there would fail.
    star = next_pass(script);
    script.press('*').append(inside).press(end_key);
    r.skip(star + 1, star + next_pass(inside) + 1);
  }

  Tile picture;
  Tile neighbour = random_tile(88);
  CanvasRun r;
  Script script;
  int star = 0;
};

TEST(Shift, ArrowKeysMoveTheTileWithWrapAround) {
  const int U = key::kUp, D = key::kDown, L = key::kLeft, R = key::kRight;
  struct Case {
    const char* name;
    Tile picture;
    std::vector<int> keys;
    bool gives_start;
  };
  // Round brackets make forty copies of the key; braces would make a list of two numbers.
  const std::vector<int> forty_up(40, U), forty_down(40, D), forty_left(40, L), forty_right(40, R);
  const Case cases[] = {
      {"red top row, one up", top_row(4), {U}, false},
      {"red top row, two up", top_row(4), {U, U}, false},
      {"one down", random_tile(1), {D}, false},
      {"one left", random_tile(2), {L}, false},
      {"one right", random_tile(3), {R}, false},
      {"a walk", random_tile(4), {U, L, L, D, R, R, R}, false},
      {"forty up", random_tile(5), forty_up, true},
      {"forty down", random_tile(6), forty_down, true},
      {"forty left", random_tile(7), forty_left, true},
      {"forty right", random_tile(8), forty_right, true},
      {"up down", random_tile(9), {U, D}, true},
      {"down up", random_tile(10), {D, U}, true},
      {"left right", random_tile(11), {L, R}, true},
      {"right left", random_tile(12), {R, L}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShiftRun sr(c.picture, keys_of(c.keys));
    sr.r.go(sr.script);
    sr.r.finish();
    Tile want = c.picture;
    for (int k : c.keys) want = shifted_by_arrow(want, k);
    EXPECT_TRUE(same_tile(sr.r.current_tile(), want));
    // Checks the expected tile itself: round trips must give the start back and the other walks
    // must not, so a reference that moved nothing would fail.
    EXPECT_EQ(want == c.picture, c.gives_start);
    EXPECT_TRUE(grid_shows(sr.r.run.screen, want));
    EXPECT_TRUE(slot_shows(sr.r.run.screen, 8, sr.neighbour, 7));
    EXPECT_TRUE(shows_text(sr.r.run.screen, std::string(42, ' '), screen_map::kPrompt));
  }
  // The reference agrees with the plain words: a red top row is at the
  // bottom after one step up and at row 38 after two.
  const Tile once = shifted_by_arrow(top_row(4), key::kUp);
  const Tile twice = shifted_by_arrow(once, key::kUp);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(once.at(i, 39), 4);
    EXPECT_EQ(twice.at(i, 38), 4);
    EXPECT_EQ(twice.at(i, 39), 0);
  }
}

TEST(Shift, GridKeepsTheOldTileUntilTheModeEnds) {
  const Tile start = random_tile(21);
  ShiftRun sr(start, keys_of({key::kUp, key::kRight}));
  // The read that takes Enter: both arrows have already moved the tile, but the mode has not
  // ended, so the grid still shows the start.
  const int enter = sr.star + 3;
  sr.r.at(enter, [&] {
    EXPECT_TRUE(grid_shows(sr.r.run.screen, start));
    EXPECT_TRUE(same_tile(sr.r.current_tile(),
                          shifted_by_arrow(shifted_by_arrow(start, key::kUp), key::kRight)));
    EXPECT_TRUE(shows_text(sr.r.run.screen, kPrompt, screen_map::kPrompt));
    // Each step blanks the slot; the name field goes on naming it.
    EXPECT_TRUE(name_field_shows(sr.r.run.screen, "SEVEN"));
  });
  sr.r.go(sr.script);
  sr.r.finish();
  EXPECT_EQ(sr.r.run.editor.SlotTable[7].name, "SEVEN");
}

TEST(Shift, EnterOrEscAtOnceStillRebuildsTheGridAndWipesThePrompt) {
  for (int end_key : {key::kEnter, key::kEsc}) {
    SCOPED_TRACE(end_key);
    const Tile start = random_tile(22);
    ShiftRun sr(start, Script{}, end_key);
    // Spoil the grid behind the slot's back: the end of the mode mends it.
    sr.r.at(sr.star, [&] { sr.r.run.screen.draw_filled_box(kModeReplace, 0, 1, 1, 400, 400); });
    // The spoiled grid is still on the screen when the end key is read.
    sr.r.skip(sr.star + 1, sr.star + 1);
    sr.r.at(sr.star + 1,
            [&] { EXPECT_TRUE(shows_text(sr.r.run.screen, kPrompt, screen_map::kPrompt)); });
    sr.r.go(sr.script);
    sr.r.finish();
    EXPECT_TRUE(same_tile(sr.r.current_tile(), start));
    EXPECT_TRUE(grid_shows(sr.r.run.screen, start));
    EXPECT_TRUE(shows_text(sr.r.run.screen, std::string(42, ' '), screen_map::kPrompt));
    EXPECT_EQ(sr.r.run.editor.SlotTable[7].name, "SEVEN");
  }
}

TEST(Shift, SevenKeysTypedAfterTheEndAreDiscarded) {
  const Tile start = random_tile(23);
  ShiftRun sr(start, keys_of({key::kLeft}), key::kEsc);
  // Each of these would change something visible if it reached the main
  // loop; the eighth key does.
  sr.script.press('C').press('M').press('R').press('3').press('+').press('*').press('M');
  // P has to be exactly the eighth key. If only six were dropped, the second M would mirror the
  // tile; if eight were, P would not switch cycling on.
  sr.script.press('P');
  sr.r.go(sr.script);
  sr.r.finish();
  EXPECT_TRUE(same_tile(sr.r.current_tile(), shifted_by_arrow(start, key::kLeft)));
  EXPECT_EQ(sr.r.run.editor.CurrentSlot, 7);
  EXPECT_EQ(sr.r.run.editor.PaletteNumber, 1);
  EXPECT_TRUE(sr.r.run.editor.CyclingOn);
}

TEST(Shift, LettersFunctionKeysAndTheMouseDoNothingInTheMode) {
  const Tile start = random_tile(24);
  Script inside = keys_of({'C', 'M', 'R', 'F', '9', '+', key::kF2, key::kF5, key::kAltL});
  paint(inside, 5, 5);
  ShiftRun sr(start, inside);
  int red = -1;
  // Read during the run, before the keys inside the mode, so the test depends on no particular
  // starting palette. F2 would change this value in the main loop.
  sr.r.at(1, [&] { red = sr.r.run.editor.CurrentColour.red; });
  sr.r.go(sr.script);
  sr.r.finish();
  EXPECT_TRUE(same_tile(sr.r.current_tile(), start));
  EXPECT_EQ(sr.r.run.editor.CurrentSlot, 7);
  EXPECT_EQ(sr.r.run.editor.PaletteNumber, 1);
  EXPECT_EQ(sr.r.run.editor.CurrentColour.red, red);
  EXPECT_EQ(sr.r.run.editor.SlotTable[7].name, "SEVEN");
}

TEST(Shift, EightSelectsSlotEightAndNeverStartsTheMode) {
  CanvasRun r;
  const Tile eight = random_tile(25);
  r.at(0, [&] { r.put_slot(8, eight); });
  Script s;
  s.press('8');
  const int after_eight = next_pass(s);
  // In moxsolo 8 starts the shift mode. If it did so here, Up would move the tile and the final
  // comparison with the unshifted picture would fail.
  s.press(key::kUp).press(key::kEnter);
  r.at(after_eight,
       [&] { EXPECT_TRUE(shows_text(r.run.screen, std::string(42, ' '), screen_map::kPrompt)); });
  r.go(s);
  r.finish();
  EXPECT_EQ(r.run.editor.CurrentSlot, 8);
  EXPECT_TRUE(same_tile(r.current_tile(), eight));
  EXPECT_TRUE(grid_shows(r.run.screen, eight));
}

}  // namespace
}  // namespace mox::test
