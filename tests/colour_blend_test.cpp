#include <gtest/gtest.h>

#include "canvas/pointer.h"
#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::Entry;
using colour::library_with;
using colour::pick;
using colour::registers;
using colour::shows_only;
using colour::strip_point;

constexpr const char* kLastPrompt = "Click on last color of blend              ";

// A click on colour k of the strip with the given button.
Script click_colour(int k, int buttons) {
  auto [x, y] = strip_point(k);
  return Script{}.click(x, y, buttons);
}

struct Ramp {
  const char* name;
  std::vector<Entry> ends;
  int first_click, last_click, buttons;
  std::vector<Entry> expected;  // the entries that change
};

TEST(Blend, RampsBetweenTheTwoClickedColours) {
  const Ramp cases[] = {
      {"rising over four",
       {{16, 0, 0, 0}, {20, 63, 63, 63}},
       16,
       20,
       1,
       {{17, 15, 15, 15}, {18, 31, 31, 31}, {19, 47, 47, 47}}},
      {"clicked the other way round",
       {{16, 0, 0, 0}, {20, 63, 63, 63}},
       20,
       16,
       2,
       {{17, 15, 15, 15}, {18, 31, 31, 31}, {19, 47, 47, 47}}},
      {"falling over three",
       {{50, 63, 63, 63}, {53, 0, 0, 0}},
       50,
       53,
       1,
       {{51, 42, 42, 42}, {52, 21, 21, 21}}},
      {"neighbours", {{40, 0, 0, 0}, {41, 63, 63, 63}}, 40, 41, 1, {}},
      {"the same entry twice", {}, 40, 40, 2, {}},
      {"running values just below a whole number",
       {{100, 0, 0, 0}, {124, 2, 2, 2}},
       100,
       124,
       1,
       {}},  // filled in below
      {"each component on its own, across the strip's rows",
       {{126, 0, 0, 9}, {130, 8, 4, 9}},
       130,
       126,
       2,
       {{127, 2, 1, 9}, {128, 4, 2, 9}, {129, 6, 3, 9}}},
  };
  for (Ramp c : cases) {
    SCOPED_TRACE(c.name);
    if (c.first_click == 100) {
      // The closed formula would give 1 from entry 112 on; the running value
      // there is just below 1.
      for (int k = 101; k <= 112; ++k) c.expected.push_back({k, 0, 0, 0});
      for (int k = 113; k <= 123; ++k) c.expected.push_back({k, 1, 1, 1});
    }
    EditorRun<> run;
    write_file(run.file("palettes.dat"), library_with(c.ends));
    uint64_t sends_before = 0;
    run.backend.on_pass = [&](int pass) {
      if (pass == 0) sends_before = run.screen.palette_generation();
    };
    run.run(Script{}
                .press('B')
                .append(click_colour(c.first_click, c.buttons))
                .append(click_colour(c.last_click, c.buttons)));

    auto expected = library_with(c.ends);
    for (const Entry& en : c.expected) {
      expected[3 * en.index] = en.red;
      expected[3 * en.index + 1] = en.green;
      expected[3 * en.index + 2] = en.blue;
    }
    EXPECT_EQ(registers(run.screen), expected);
    // Sent to the display once, unless both clicks took the same entry.
    const uint64_t sends = c.first_click == c.last_click ? 0 : 1;
    EXPECT_EQ(run.screen.palette_generation(), sends_before + sends);
    // The first colour became the current colour, components unchanged.
    const auto& colour = run.editor.CurrentColour;
    EXPECT_EQ(colour.index, c.first_click);
    EXPECT_EQ(colour.red, expected[3 * c.first_click]);
    EXPECT_EQ(colour.blue, expected[3 * c.first_click + 2]);
    const std::string label = "Current Color = " + std::to_string(c.first_click) + "  ";
    EXPECT_TRUE(shows_only(run.screen, screen_map::kCurrentColourText, label, 21, 13));
    EXPECT_TRUE(shows_only(run.screen, screen_map::kPrompt, "", 42));  // the prompt wiped
  }
}

TEST(Blend, DraggingWithTheButtonHeldTakesTheLastColourAtTheFirstMove) {
  EditorRun<> run;
  write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}, {20, 63, 63, 63}}));
  auto [x1, y1] = strip_point(16);
  auto [x2, y2] = strip_point(20);
  run.run(Script{}.press('B').drag({{x1, y1}, {x2, y2}}, 2));
  EXPECT_EQ(registers(run.screen)[3 * 18], 31);
  EXPECT_EQ(run.editor.CurrentColour.index, 16);
}

TEST(Blend, EscAfterTheFirstClickChangesNoColour) {
  EditorRun<> run;
  const auto lib = library_with({{16, 0, 0, 0}, {20, 63, 63, 63}});
  write_file(run.file("palettes.dat"), lib);
  int colour_after_esc = -1;
  Script s = Script{}.press('B').append(click_colour(16, 1)).press(key::kEsc);
  const int after_esc = next_pass(s);
  run.backend.on_pass = [&](int pass) {
    if (pass == after_esc) colour_after_esc = run.editor.CurrentColour.index;
  };
  run.run(s.append(pick(30)));
  EXPECT_EQ(registers(run.screen), lib);
  EXPECT_EQ(colour_after_esc, 16);
  // Back in the main loop: the right click after the blend picked as usual.
  EXPECT_EQ(run.editor.CurrentColour.index, 30);
  EXPECT_TRUE(shows_only(run.screen, screen_map::kPrompt, "", 42));
}

TEST(Blend, OtherKeysBothButtonsAndTheMiddleButtonAreIgnored) {
  EditorRun<> run;
  write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}, {20, 63, 63, 63}}));
  auto [x, y] = strip_point(60);
  run.run(Script{}
              .press('B')
              .type("1P+")
              .press(key::kF2)
              .click(x, y, 3)
              .click(x, y, 4)
              .append(click_colour(16, 1))
              .press('8')
              .click(x, y, 3)
              .append(click_colour(20, 1)));
  EXPECT_EQ(registers(run.screen)[3 * 18], 31);
  EXPECT_EQ(run.editor.CurrentSlot, 7);
  EXPECT_FALSE(run.editor.CyclingOn);
  EXPECT_EQ(run.editor.PaletteNumber, 1);
  EXPECT_EQ(run.editor.CurrentColour.index, 16);
}

TEST(Blend, StoresThePaletteBeforeTheBlendAndNotAfterIt) {
  // Colour 30's red is edited before the blend: the store at B keeps the
  // edit but not the ramp, which reaches the library with the store on Esc.
  EditorRun<> run;
  write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}, {20, 63, 63, 63}}));
  std::vector<uint8_t> file_after_blend;
  const Script s =
      pick(30).press(key::kF2).press('B').append(click_colour(16, 1)).append(click_colour(20, 1));
  const int after_blend = next_pass(s);
  run.backend.on_pass = [&](int pass) {
    if (pass == after_blend) file_after_blend = read_file(run.file("palettes.dat"));
  };
  run.run(s);
  ASSERT_EQ(file_after_blend.size(), 768u);
  EXPECT_EQ(file_after_blend[90], 32);
  EXPECT_EQ(file_after_blend[3 * 18], test_palette_byte(1, 18, 0));
  const auto file = read_file(run.file("palettes.dat"));
  EXPECT_EQ(file[90], 32);
  EXPECT_EQ(file[3 * 18], 31);
}

TEST(Blend, TakesThePixelOfTheGridOrASlotAsTheStripDoes) {
  // Cell (4, 4) painted in colour 70: it covers x and y 41 to 50 in the
  // grid, and its tile pixel in slot 7 is (415, 155).
  for (auto [x, y] : {std::pair{45, 45}, std::pair{415, 155}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EditorRun<> run;
    write_file(run.file("palettes.dat"), library_with({{70, 0, 0, 0}, {74, 63, 63, 63}}));
    run.run(pick(70).move(45, 45).click(45, 45, 1).press('B').click(x, y, 1).append(
        click_colour(74, 2)));
    EXPECT_EQ(run.pixel(415, 155), 70);
    EXPECT_EQ(registers(run.screen)[3 * 72], 31);
  }
}

TEST(Blend, PausesCycling) {
  EditorRun<> run;
  std::vector<std::vector<uint8_t>> seen;
  run.backend.on_pass = [&](int) { seen.push_back(registers(run.screen)); };
  Script s;
  for (int i = 0; i < 15; ++i) s.press(',');
  s.press('P').idle(2).press('B').idle(20).press(key::kEsc).idle(2);
  run.run(s);
  // Pass 18 is B (its own tick still turns); passes 19 to 39 are the blend's.
  ASSERT_GE(seen.size(), 43u);
  EXPECT_NE(seen[19], seen[18]);
  for (int n = 20; n <= 40; ++n) EXPECT_EQ(seen[n], seen[19]) << n;
  EXPECT_NE(seen[41], seen[40]);
}

TEST(Blend, DrawsItsTextsWithoutLeavingAFlippedPixel) {
  // The pointer stands on the R, G, B read-out or on the prompt line when
  // the first colour is clicked; both are drawn again at that moment.
  for (auto [x, y] : {std::pair{100, 430}, std::pair{150, 450}, std::pair{400, 446}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EditorRun<> run;
    bool checked = false;
    run.backend.on_pass = [&](int pass) {
      if (pass != 4) return;
      // The pointer is on the strip now, away from both texts.
      checked = true;
      const auto& c = run.editor.CurrentColour;
      EXPECT_TRUE(shows_only(run.screen, screen_map::kPrompt, kLastPrompt, 42));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRgbHeading, "R   G   B", 9, 13));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue, readout_text(c.red), 4));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kGreenValue, readout_text(c.green), 4));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kBlueValue, readout_text(c.blue), 4));
    };
    run.run(Script{}.move(x, y).press('B').append(click_colour(33, 1)).press(key::kEsc));
    EXPECT_TRUE(checked);
    EXPECT_EQ(run.editor.CurrentColour.index, 33);
  }
}

TEST(Blend, ALastClickStillHeldLeavesThePointerWhereItIs) {
  // B pressed with the pointer over the grid; both colours clicked on the
  // strip, the last button still held when the blend returns. The pointer
  // must stay on the strip: no jump back into the grid, no cell painted.
  EditorRun<> run;
  Script s;
  s.move(100, 100).idle(1).press('B');
  s.move(302, 465).buttons(1).buttons(0);
  s.move(312, 465).buttons(1).idle(3).buttons(0).idle(1);
  run.run(s);
  toggle_pointer(run.editor);
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) ASSERT_EQ(run.pixel(1 + 10 * i, 1 + 10 * j), 0);
  }
  EXPECT_GT(run.editor.PointerState.x, 300);
  EXPECT_GT(run.editor.PointerState.y, 460);
}

// The last click of a blend as a hand gives it: a quick click, which the
// window delivers pressed for the blend's read and the next pass's, or a
// button held a while and dragged before it is released.
struct LastClick {
  const char* what;
  int held_passes;
  int drag_dx;
};
constexpr LastClick kLastClicks[] = {{"a quick click", 2, 0}, {"a held button", 12, 25}};

Script last_click(int x, int y, int buttons, const LastClick& how) {
  Script s;
  s.move(x, y).buttons(buttons).idle(how.held_passes - 1);
  for (int dx = 5; dx <= how.drag_dx; dx += 5) s.move(x + dx, y);
  return s.buttons(0).idle(2);
}

TEST(Blend, ALastClickOnTheGridPaintsNothing) {
  for (const LastClick& how : kLastClicks) {
    SCOPED_TRACE(how.what);
    EditorRun<> run;
    write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}}));
    Script s = pick(5).press('B').append(click_colour(16, 1));
    s.append(last_click(105, 105, 1, how));
    run.run(s);
    toggle_pointer(run.editor);
    for (int j = 0; j < 40; ++j) {
      for (int i = 0; i < 40; ++i) ASSERT_EQ(run.pixel(1 + 10 * i, 1 + 10 * j), 0) << i << "," << j;
    }
    EXPECT_EQ(run.editor.CurrentColour.index, 16);
  }
}

TEST(Blend, ALastClickOnTheStripPicksNothing) {
  for (const LastClick& how : kLastClicks) {
    for (int buttons : {1, 2}) {
      SCOPED_TRACE(testing::Message() << how.what << ", buttons " << buttons);
      EditorRun<> run;
      write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}, {40, 63, 63, 63}}));
      auto [x, y] = strip_point(40);
      run.run(
          pick(5).press('B').append(click_colour(16, 1)).append(last_click(x, y, buttons, how)));
      EXPECT_EQ(registers(run.screen)[3 * 28], 31);
      EXPECT_EQ(run.editor.CurrentColour.index, 16);
      EXPECT_TRUE(
          shows_only(run.screen, screen_map::kCurrentColourText, "Current Color = 16  ", 21, 13));
      EXPECT_EQ(run.pixel(30, 430), 16);  // the swatch
    }
  }
}

TEST(Blend, AfterTheReleaseTheButtonsWorkAsBefore) {
  EditorRun<> run;
  write_file(run.file("palettes.dat"), library_with({{16, 0, 0, 0}}));
  Script s = pick(5).press('B').append(click_colour(16, 1));
  s.append(last_click(105, 105, 1, kLastClicks[1]));
  s.move(205, 205).buttons(1).move(215, 205).buttons(0).idle(1);
  run.run(s);
  toggle_pointer(run.editor);
  EXPECT_EQ(run.pixel(201, 201), 16);
  EXPECT_EQ(run.pixel(211, 201), 16);
  EXPECT_EQ(run.pixel(101, 101), 0);
}

}  // namespace
}  // namespace mox::test
