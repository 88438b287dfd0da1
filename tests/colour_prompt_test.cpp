// The = key: a colour's value typed on the prompt line.

#include <gtest/gtest.h>

#include "tests/canvas_test_support.h"
#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::pick;

// Reads the editor's own palette, not the screen's registers; a test that cares about the display
// has to check those separately. Colour 30 starts at byte 90.
std::array<int, 3> entry(const EditorRun<>& run, int index) {
  return {run.editor.palette[3 * index], run.editor.palette[3 * index + 1],
          run.editor.palette[3 * index + 2]};
}

// A typed value must reach the palette, the screen registers and CurrentColour alike, and only on
// Enter. In the hex cases the eight-bit parts come down to six bits: FF gives 63, 80 gives 32 and
// 00 gives 0.
TEST(ColourPrompt, EnterAppliesTheTypedValueAsOnePaletteStep) {
  struct Case {
    const char* typed;
    std::array<int, 3> want;
  };
  const Case cases[] = {
      {"12 40 63", {12, 40, 63}},
      {"#FF8000", {63, 32, 0}},
      {"#ff8000", {63, 32, 0}},  // letters count as their capitals
      {"0,0,0", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorRun<> run;
    Script s = pick(30).press('=');
    const int asked = next_pass(s);
    s.type(c.typed);
    const int typed = next_pass(s);
    s.press(key::kEnter);
    bool prompt = false, echo = false;
    std::array<int, 3> while_typing{};
    run.backend.on_pass = [&](int pass) {
      if (pass == asked) {
        prompt = shows_text(run.screen, "New Color (R G B or #RRGGBB) -> ", screen_map::kPrompt);
      }
      if (pass == typed) {
        // The second text is there for "#ff8000", which is echoed in capitals and so does not
        // match what was typed.
        echo = shows_text(run.screen, std::string(c.typed) + " ", screen_map::kNameEcho) ||
               shows_text(run.screen, std::string("#FF8000 "), screen_map::kNameEcho);
        while_typing = entry(run, 30);
      }
    };
    run.run(s.idle(1));
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(echo);
    EXPECT_EQ(while_typing, (std::array<int, 3>{31, 32, 33}));  // nothing before Enter
    EXPECT_EQ(entry(run, 30), c.want);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(run.screen.registers()[90 + k], c.want[k]);
    const CurrentColourState& colour = run.editor.CurrentColour;
    EXPECT_EQ((std::array<int, 3>{colour.red, colour.green, colour.blue}), c.want);
    EXPECT_TRUE(shows_text(run.screen, std::string(44, ' '), screen_map::kPrompt));
    // All three components go into one undo step, so a single undo takes the whole value back.
    EXPECT_EQ(run.editor.history.colours().done.size(), 1u);
    EXPECT_EQ(run.backend.beeps(), 0);
  }
}

TEST(ColourPrompt, EscOrAnEmptyEnterLeavesTheColourAsItWas) {
  for (int leave : {key::kEsc, key::kEnter}) {
    EditorRun<> run;
    Script s = pick(30).press('=');
    // "1 2 3" is a complete, valid value, so only Esc keeps it from being applied. The Enter case
    // types nothing.
    if (leave == key::kEsc) s.type("1 2 3");
    s.press(leave).idle(1);
    run.run(s);
    EXPECT_EQ(entry(run, 30), (std::array<int, 3>{31, 32, 33}));
    EXPECT_TRUE(run.editor.history.colours().done.empty());
    EXPECT_TRUE(shows_text(run.screen, std::string(44, ' '), screen_map::kPrompt));
  }
}

// A refused value beeps once, puts the reason in place of the prompt and empties the field. The
// next answer can therefore be typed straight away, and it alone makes an undo step.
TEST(ColourPrompt, AValueOutOfRangeOrNoColourIsSaidAndAskedForAgain) {
  struct Case {
    const char* typed;
    const char* said;
  };
  const Case cases[] = {
      {"64 0 0", "Out of range: 0 to 63 each   -> "},
      {"1 2", "Three numbers or #RRGGBB     -> "},
      {"#12345", "Three numbers or #RRGGBB     -> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorRun<> run;
    Script s = pick(30).press('=').type(c.typed).press(key::kEnter);
    const int said_at = next_pass(s);
    s.type("5 6 7").press(key::kEnter).idle(1);
    bool said = false, echo_wiped = false;
    run.backend.on_pass = [&](int pass) {
      if (pass == said_at) {
        said = shows_text(run.screen, c.said, screen_map::kPrompt);
        echo_wiped = shows_text(run.screen, std::string(10, ' '), screen_map::kNameEcho);
      }
    };
    run.run(s);
    EXPECT_TRUE(said);
    EXPECT_TRUE(echo_wiped);
    EXPECT_EQ(run.backend.beeps(), 1);
    EXPECT_EQ(entry(run, 30), (std::array<int, 3>{5, 6, 7}));
    EXPECT_EQ(run.editor.history.colours().done.size(), 1u);
  }
}

TEST(ColourPrompt, EditingTheTypedValue) {
  EditorRun<> run;
  // G is no value character, and an eleventh character does not fit: beeps.
  Script s = pick(30).press('=').type("1 2 39").press(key::kBackspace).press(key::kLeft);
  // Backspace leaves "1 2 3", and after Left the 9 takes the place of the 3; put in before it, it
  // would make 93, which is out of range. G is refused, five blanks fill "1 2 9" up to ten
  // characters, and x is the eleventh. The trailing blanks do not spoil the value.
  s.type("9G").type("     x").press(key::kEnter);
  run.run(s.idle(1));
  EXPECT_EQ(entry(run, 30), (std::array<int, 3>{1, 2, 9}));
  EXPECT_EQ(run.backend.beeps(), 2);
}

TEST(ColourPrompt, UndoTakesTheValueBackAndTheNextFKeyStepsOnFromIt) {
  EditorRun<> run;
  Script s = pick(30).press('=').type("10 20 30").press(key::kEnter).press(key::kF2);
  const int stepped = next_pass(s);
  // Two undos are needed because the typed value and the F2 step are separate entries: 11 20 30
  // goes back to 10 20 30, then to the original 31 32 33.
  s.press(key::kCtrlZ).press(key::kCtrlZ);
  std::array<int, 3> after_f2{};
  run.backend.on_pass = [&](int pass) {
    if (pass == stepped) after_f2 = entry(run, 30);
  };
  run.run(s.idle(1));
  EXPECT_EQ(after_f2, (std::array<int, 3>{11, 20, 30}));
  EXPECT_EQ(entry(run, 30), (std::array<int, 3>{31, 32, 33}));
}

// The keys a script presses; the mouse's clicks are not keys.
int keys_in(const Script& s) {
  int keys = 0;
  for (const ScriptPass& p : s.passes()) keys += p.key != key::kNone ? 1 : 0;
  return keys;
}

TEST(RampJob, ThreeEndColoursGivenInHexTakeAtMostTwelveKeysEach) {
  // The ends of two ramps, 100 to 110 and 110 to 127, as a painter gives
  // them: eight-bit hex from another program.
  struct End {
    int index;
    const char* hex;
    std::array<int, 3> want;  // the nearest six-bit values
  };
  // Dropping the two low bits would not give these values: F0 would become 60 and A0 would become
  // 40, where 59 and 39 are wanted.
  const End ends[] = {
      {100, "#1E3C78", {7, 15, 30}},
      {110, "#F0A028", {59, 39, 10}},
      {127, "#FFFFFF", {63, 63, 63}},
  };
  EditorRun<> run;
  Script job;
  for (const End& end : ends) {
    Script colour = pick(end.index).press('=').type(end.hex).press(key::kEnter);
    // The = key, seven characters and Enter already make nine keys, which leaves three at most for
    // picking the colour. Each colour is a script of its own so that its keys are counted apart
    // from the rest of the job.
    EXPECT_LE(keys_in(colour), 12) << end.hex;
    job.append(colour);
  }
  // Then the ramps themselves: B and two clicks each.
  for (auto [from, to] : {std::pair{100, 110}, std::pair{110, 127}}) {
    // The end colours are all set before the first blend, since a ramp is worked out from what its
    // ends hold at that time. Colour 110 ends one ramp and starts the other.
    auto [x1, y1] = strip_point(from);
    auto [x2, y2] = strip_point(to);
    job.press('B').move(x1, y1).click(x1, y1).idle(2).move(x2, y2).click(x2, y2).idle(2);
  }
  run.run(job.idle(1));
  // Checked after both blends, so this also shows that a ramp leaves its end colours as they were
  // typed.
  for (const End& end : ends) EXPECT_EQ(entry(run, end.index), end.want) << end.hex;
  // The ramp runs between them: halfway from 100 to 110 lies 105.
  const std::array<int, 3> middle = entry(run, 105);
  for (int k = 0; k < 3; ++k) {
    // The midpoints are 33, 27 and 20, from 7 and 59, 15 and 39, 30 and 10. The tolerance of 1
    // leaves room for rounding along the ramp.
    EXPECT_NEAR(middle[k], (ends[0].want[k] + ends[1].want[k]) / 2.0, 1.0) << k;
  }
}

}  // namespace
}  // namespace mox::test
