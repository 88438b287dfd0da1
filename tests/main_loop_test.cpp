/*
 * Runs the whole editor on scripted mouse and key input and checks the pixels, the pointer state
 * and the text screen it leaves behind. Most tests look at the end of a run; some set on_pass
 * beforehand to take samples in the middle, with pass numbers read from the script while it is
 * being built. The pointer is drawn into the same screen as the picture, so it has to be toggled
 * off before cells are compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "canvas/pointer.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

// The colour of grid cell (i, j) on the screen, the pointer taken off first.
int cell_colour(EditorRun<>& run, int i, int j) {
  // Cells are 10 pixels wide, and this reads one pixel in from the upper left corner. The pointer
  // is not taken off here: the caller must do that.
  return run.pixel(1 + 10 * i, 1 + 10 * j);
}

// Picks colour k from the palette strip with a right click.
Script pick(int k) {
  // Colour 20 lies at x = 102 in the upper row, and colour 148 at the same x in the lower one.
  return Script{}.click(5 * (k % 128) + 2, k < 128 ? 465 : 475, 2);
}

TEST(MainLoop, DragIsLimitedToOneCellPerPass) {
  EditorRun<> run;
  Script s = pick(5);
  // The mouse asks for 100 pixels at once but gets 10, from 100 to 110. So cells 10 and 11 take
  // the colour and cell 12 stays empty.
  s.move(100, 100).buttons(1).move(200, 100).idle(1).buttons(0);
  run.run(s);
  // One pass moved the pointer ten pixels and the mouse went there too.
  toggle_pointer(run.editor);
  EXPECT_EQ(cell_colour(run, 10, 10), 5);
  EXPECT_EQ(cell_colour(run, 11, 10), 5);
  EXPECT_EQ(cell_colour(run, 12, 10), 0);
  EXPECT_EQ(run.editor.PointerState.x, 110);
}

TEST(MainLoop, FastStrokePaintsEveryColumnBetween) {
  EditorRun<> run;
  Script s = pick(7);
  s.move(5, 195).buttons(1);
  // From x = 5 to 395 takes 39 steps of 10 pixels, so 45 requests are enough to arrive.
  for (int i = 0; i < 45; ++i) s.move(395, 195);
  s.buttons(0);
  run.run(s);
  toggle_pointer(run.editor);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(cell_colour(run, i, 19), 7) << "column " << i;
}

TEST(MainLoop, LeftButtonInTheGridConfinesTheMouseUntilReleased) {
  EditorRun<> run;
  Script s;
  s.move(380, 380).buttons(1);
  for (int i = 0; i < 10; ++i) s.move(600, 470);
  MouseState held{}, released{}, free_again{};
  int pass_of_release = 0;
  s.buttons(0);
  // Taken right after the release is queued. One pass before this number the button still counts
  // as held, one pass after it is up, and three passes after it the mouse has moved freely.
  pass_of_release = next_pass(s);
  s.idle(1).move(600, 470).idle(1);
  run.backend.on_pass = [&](int pass) {
    if (pass == pass_of_release - 1) held = run.editor.PointerState;
    if (pass == pass_of_release + 1) released = run.editor.PointerState;
    if (pass == pass_of_release + 3) free_again = run.editor.PointerState;
  };
  run.run(s);
  EXPECT_EQ(held, (MouseState{398, 398, 1}));
  // After the release the mouse is where it was, not in the screen's centre.
  EXPECT_EQ(released, (MouseState{398, 398, 0}));
  EXPECT_EQ(free_again, (MouseState{600, 470, 0}));
}

TEST(MainLoop, GridEdgePaintsColumnFortyAndNothingBeyond) {
  EditorRun<> run;
  Script s = pick(9);
  // Pixel 399 is the last one in cell 39, and 400 is the first one outside the grid.
  s.move(399, 399).click(399, 399).move(400, 200).click(400, 200).move(450, 200).idle(1);
  run.run(s);
  toggle_pointer(run.editor);
  EXPECT_EQ(cell_colour(run, 39, 39), 9);
  EXPECT_EQ(cell_colour(run, 39, 19), 0);
  // x = 400 lies outside the grid: no confinement, the mouse moves on.
  EXPECT_EQ(run.editor.PointerState.x, 450);
}

TEST(MainLoop, PaletteStripPicksWithTheLeftButtonBelowItsTopRow) {
  struct Case {
    int y, buttons, picked;
  };
  // At x = 102 the strip shows colour 102 / 5 = 20, or 148 in the lower row. On row 460 the left
  // button leaves colour 1 current, while the right button picks.
  const Case cases[] = {{461, 1, 20}, {460, 1, 1}, {460, 2, 20}, {479, 1, 148}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " buttons " << c.buttons);
    EditorRun<> run;
    run.run(Script{}.move(102, c.y).click(102, c.y, c.buttons));
    EXPECT_EQ(run.editor.CurrentColour.index, c.picked);
  }
}

TEST(MainLoop, FillKeyOutsideTheGridDoesNothing) {
  for (auto [x, y] : {std::pair{400, 100}, {100, 400}, {450, 200}, {300, 465}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EditorRun<> run;
    std::vector<uint8_t> before;
    Script s = pick(3);
    // The mouse is in place before the key is pressed, so the pointer looks the same in both
    // pictures and the whole screen can be compared.
    s.move(x, y).idle(1);
    const int f_pass = next_pass(s);
    s.press('F').idle(1);
    run.backend.on_pass = [&](int pass) {
      if (pass == f_pass) before.assign(run.screen.pixels(), run.screen.pixels() + 640 * 480);
    };
    run.run(s);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), run.screen.pixels()));
  }
}

TEST(MainLoop, LowerCaseLettersWorkAsCapitals) {
  EditorRun<> run;
  run.run(Script{}.press('p'));
  EXPECT_TRUE(run.editor.CyclingOn);
}

TEST(MainLoop, WithoutAMouseThePointerGoesToTheCornerAndKeysStillWork) {
  EditorRun<> run;
  run.backend.has_mouse = false;
  run.run(Script{}.idle(2).press('P').press('>'));
  EXPECT_EQ(run.editor.PointerState, (MouseState{0, 0, 0}));
  EXPECT_TRUE(run.editor.CyclingOn);
  EXPECT_EQ(run.editor.CycleDelay, 160);
}

TEST(MainLoop, CellReadOutCountsFromOne) {
  struct Case {
    int x, y;
    const char* text;
  };
  // Pixel 399 gives 399 / 10 + 1 = 40, and the screen's last pixel (639, 479) gives 64 and 48.
  const Case cases[] = {
      {0, 0, " 1 1  "}, {399, 9, " 40 1  "}, {10, 10, " 2 2  "}, {639, 479, " 64 48  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EditorRun<> run;
    run.run(Script{}.move(c.x, c.y).move(c.x, c.y > 0 ? c.y : 1).move(c.x, c.y));
    toggle_pointer(run.editor);
    Screen expected;
    expected.draw_text(1, 24, 0, c.text, 200, 405);
    for (int y = 405; y < 419; ++y) {
      // The 64 columns hold eight characters, the length of the longest text, so remains behind a
      // shorter one are noticed too.
      for (int x = 200; x < 264; ++x) ASSERT_EQ(run.pixel(x, y), expected.get_point(x, y));
    }
  }
}

TEST(MainLoop, UnexpectedFailureEndsWithTheMessageAndStoresNothing) {
  EditorRun<> run;
  const auto library = read_file(run.file("palettes.dat"));
  // A fault of the program while the changed palette is stored on +.
  run.files.fail_write = [](const std::string& name) -> bool {
    if (name == "palettes.dat") throw std::logic_error("a fault of the program");
    return false;
  };
  // F2 changes the palette so that + has something to store. The exception then has to end the run
  // with status 1 and bring back text mode, without the usual farewell.
  EXPECT_EQ(run.run(Script{}.press(key::kF2).press('+')), 1);
  EXPECT_EQ(run.backend.text_log().find("Thank You"), std::string::npos);
  EXPECT_EQ(run.backend.text_row(0), "An unexpected error has occured!!!");
  EXPECT_EQ(run.backend.text_row(1), "");
  EXPECT_FALSE(run.backend.in_graphics_mode());
  // The hook throws at the write, so the library must still have its old bytes.
  EXPECT_EQ(read_file(run.file("palettes.dat")), library);
}

}  // namespace
}  // namespace mox::test
