// Which step Ctrl+Z and Ctrl+Y reach: each slot's own history, the newer of
// tile and colour steps, the palette's history ending, the beep when nothing
// is left, the bound, and the keys dropped inside dialogs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/pointer.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxsolo/solo_edition.h"
#include "tests/gif_fixture.h"
#include "tests/harness.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

// Colour of grid cell (i, j) and of a palette register, read after the run
// (the pointer is taken off first).
int cell(EditorRun<>& run, int i, int j) {
  // The pointer is drawn on the same screen, so a pixel read beneath it would be the pointer's
  // own.
  hide_pointer(run.editor);
  // Cells are 10 pixels wide and are read near their middle, so cell (1, 1) is looked up at (15,
  // 15).
  const int c = run.pixel(5 + 10 * i, 5 + 10 * j);
  show_pointer(run.editor);
  return c;
}

// Pixel (i, j) of slot k. The current slot is read from its tile on the screen, any other from the
// image in SlotTable.
int slot_pixel(EditorRun<>& run, int k, int i, int j) {
  if (k == run.editor.CurrentSlot) {
    hide_pointer(run.editor);
    const Point o = run.edition.tile_origin(run.editor);
    const int c = run.pixel(o.x + i, o.y + j);
    show_pointer(run.editor);
    return c;
  }
  return run.editor.SlotTable[k].image.at(i, j);
}

// Each colour takes three bytes with red first, so the red of colour 5 is byte 15.
int red_of(const Screen& s, int index) {
  return s.registers()[3 * index];
}

// Keys after which some slot pixels, the grid's cell (1, 1), palette
// register 5's red and the number of beeps are known.
struct SlotPixel {
  int slot, i, j, colour;
};
struct UndoCase {
  const char* what;
  Script keys;
  std::vector<SlotPixel> pixels;
  int grid_cell = -1;  // cell (1, 1), when looked at
  int red = -1;        // register 5's red, when looked at
  int beeps = 0;
};

TEST(UndoRules, WhichStepTheKeysReach) {
  const int red = test_palette_byte(1, 5, 0);
  Script cycled = pick(5);
  for (int i = 0; i < 15; ++i) cycled.press('<');
  const UndoCase cases[] = {
      // In slot 4 its own stroke goes, then nothing is left there.
      {"each slot has its own history",
       pick(5)
           .append(paint(1, 1))
           .press('4')
           .append(pick(6))
           .append(paint(2, 2))
           .press(key::kCtrlZ)
           .press(key::kCtrlZ)
           .press('7'),
       {{4, 2, 2, 0}, {7, 1, 1, 5}},
       5,
       -1,
       1},
      {"slot 7's step is undone in slot 7 only",
       pick(5).append(paint(1, 1)).press('4').press('7').press(key::kCtrlZ),
       {{7, 1, 1, 0}},
       0},
      {"redo brings back what was undone last first",
       pick(5)
           .append(paint(1, 1))
           .press(key::kF2)
           .press(key::kCtrlZ)
           .press(key::kCtrlZ)
           .press(key::kCtrlY),
       {{7, 1, 1, 5}},
       -1,
       red},
      {"a new step after an undo cannot be followed by redo",
       pick(5).append(paint(1, 1)).press(key::kCtrlZ).append(paint(3, 3)).press(key::kCtrlY),
       {{7, 1, 1, 0}, {7, 3, 3, 5}},
       -1,
       -1,
       1},
      // The edit was stored when palette 1 was left and is still there.
      {"the palette's history ends when another palette comes",
       pick(5).press(key::kF2).press('+').press('-').press(key::kCtrlZ),
       {},
       -1,
       red + 1,
       1},
      {"the palette's history ends when cycling turns it",
       cycled.press(key::kF2).press('P').idle(3).press('P').press(key::kCtrlZ),
       {},
       -1,
       red + 1,
       1},
      // In the save dialog an unlisted key beeps; in the shift mode it is
      // ignored.
      {"undo keys inside a dialog do nothing",
       pick(5)
           .append(paint(1, 1))
           .press('S')
           .press(key::kCtrlZ)
           .press(key::kEsc)
           .press('*')
           .press(key::kCtrlZ)
           .press(key::kCtrlY)
           .press(key::kEnter)
           .idle(8),
       {{7, 1, 1, 5}},
       5,
       -1,
       1},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    Script s = c.keys;
    run.run(park(s));
    for (const SlotPixel& p : c.pixels) {
      EXPECT_EQ(slot_pixel(run, p.slot, p.i, p.j), p.colour)
          << "slot " << p.slot << " (" << p.i << ", " << p.j << ")";
    }
    if (c.grid_cell >= 0) {
      EXPECT_EQ(cell(run, 1, 1), c.grid_cell);
    }
    if (c.red >= 0) {
      EXPECT_EQ(red_of(run.screen, 5), c.red);
    }
    EXPECT_EQ(run.backend.beeps(), c.beeps);
  }
}

// A 120 by 120 picture fills nine slots of 40 by 40. A single Ctrl+Z in slot 8 takes the whole
// import back, and with it the stroke of colour 9 that slot 5 received afterwards.
TEST(UndoRules, AGifImportGoesBackFromAnySlotWithWhatTheSlotsDidAfterIt) {
  EditorRun<> run;
  write_gif(run.file("PIC.gif"), make_picture(120, 120, pattern));
  Script s = pick(5);
  s.append(paint(1, 1)).press('L').press('Y').type("PIC").press(key::kEnter);
  s.press('5').append(pick(9)).append(paint(2, 2)).press('8').press(key::kCtrlZ);
  park(s);
  run.run(s);
  // Slot 8 stays current; slot 7 has its painting back, on the screen too.
  EXPECT_EQ(run.editor.CurrentSlot, 8);
  EXPECT_EQ(slot_pixel(run, 7, 1, 1), 5);
  hide_pointer(run.editor);
  // Slot 7's tile starts at (411, 151) in the slot block, so this is its pixel (1, 1).
  EXPECT_EQ(run.pixel(411 + 1, 151 + 1), 5);
  show_pointer(run.editor);
  EXPECT_EQ(cell(run, 1, 1), 0);
  for (int k = 1; k <= 9; ++k) {
    // Slot 7 is the one slot that held something before the import, and it was checked above.
    if (k == 7) continue;
    for (int j = 0; j < 40; ++j) {
      for (int i = 0; i < 40; ++i) ASSERT_EQ(slot_pixel(run, k, i, j), 0) << "slot " << k;
    }
  }
  EXPECT_EQ(run.backend.beeps(), 0);
}

// The stroke is older than the F2 change, so the first Ctrl+Z restores the red of colour 5 and
// leaves the stroke; the second removes the stroke.
TEST(UndoRules, TheNewerOfTileAndColourStepGoesFirst) {
  EditorRun<> run;
  const int red = test_palette_byte(1, 5, 0);
  Script s = pick(5);
  s.append(paint(1, 1)).press(key::kF2).press(key::kCtrlZ);
  int red_after_first = -1, cell_after_first = -1;
  run.backend.on_pass = [&](int pass) {
    // This is the pass just after the last key in s, so it sees the first undo done and the second
    // not yet read. The lambda holds s by reference, which is why the later keys go into a copy:
    // adding them to s would move this pass.
    if (pass == static_cast<int>(s.passes().size())) {
      red_after_first = red_of(run.screen, 5);
      cell_after_first = run.screen.get_point(411 + 1, 151 + 1);
    }
  };
  Script all = s;
  all.idle(1).press(key::kCtrlZ);
  park(all);
  run.run(all);
  EXPECT_EQ(red_after_first, red);
  EXPECT_EQ(cell_after_first, 5);
  EXPECT_EQ(slot_pixel(run, 7, 1, 1), 0);
  // The read-out follows the entry back.
  EXPECT_EQ(run.editor.CurrentColour.red, red);
}

TEST(UndoRules, NothingToUndoOrRedoBeepsAndChangesNothing) {
  EditorRun<SoloEdition> run;
  Script s;
  park(s);
  int beeps_at_start = 0;
  const int start = static_cast<int>(s.passes().size());
  s.press(key::kCtrlZ).press(key::kCtrlY).press(key::kCtrlShiftZ);
  park(s);
  run.backend.on_pass = [&](int pass) {
    // The count is taken before the first of the three keys is handled, so beeps from the start of
    // the run are left out.
    if (pass == start) beeps_at_start = run.backend.beeps();
  };
  run.run(s);
  EXPECT_EQ(run.backend.beeps() - beeps_at_start, 3);
}

TEST(UndoRules, CtrlShiftZRedoesLikeCtrlY) {
  EditorRun<SoloEdition> run;
  Script s = pick(5);
  s.append(paint(1, 1)).press(key::kCtrlZ).press(key::kCtrlShiftZ);
  park(s);
  run.run(s);
  // The expected tile is blank but for the one painted cell, so a redo that restored too much or
  // too little fails here.
  EXPECT_TRUE(shows_picture(run.screen, [] {
    Tile p;
    p.at(1, 1) = 5;
    return p;
  }()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
}

// All 600 strokes must go back without a beep, and only one more Ctrl+Z may find nothing left.
TEST(UndoRules, AtLeastFiveHundredStrokesGoBack) {
  EditorRun<> run;
  constexpr int kStrokes = 600;
  Script s = pick(5);
  for (int n = 0; n < kStrokes; ++n) {
    // Each stroke gets a cell of its own and a colour from 1 to 100, never 0, so each one changes
    // the tile. Stroke 599 puts colour 100 in cell (39, 14).
    s.append(pick(1 + n % 100)).append(paint(n % 40, (n / 40) % 40));
  }
  for (int n = 0; n < kStrokes; ++n) s.press(key::kCtrlZ);
  int beeps_before_last = 0;
  // The pass that reads the extra Ctrl+Z; beeps counted there come from the 600 undos before it.
  const int last = static_cast<int>(s.passes().size());
  s.press(key::kCtrlZ);
  park(s);
  run.backend.on_pass = [&](int pass) {
    if (pass == last) beeps_before_last = run.backend.beeps();
  };
  run.run(s);
  EXPECT_EQ(beeps_before_last, 0);
  EXPECT_EQ(run.backend.beeps(), 1);
  // 600 strokes at 40 to a row cover rows 0 to 14.
  for (int j = 0; j < 15; ++j) {
    for (int i = 0; i < 40; ++i) ASSERT_EQ(slot_pixel(run, 7, i, j), 0) << i << ", " << j;
  }
}

// The stroke is undone after the save and the F2 change before the program ends, so the tile file
// must keep the stroke while the palette file must not show the change.
TEST(UndoRules, UndoTouchesNoFile) {
  EditorRun<> run;
  Script s = pick(5);
  s.append(paint(1, 1)).press('S').type("T1").press(key::kEnter).press(key::kCtrlZ);
  s.press(key::kF2).press(key::kCtrlZ);
  park(s);
  run.run(s);
  // The saved tile keeps its painted cell.
  const std::vector<uint8_t> tile = read_file(run.file("T1.mox"));
  // The size is 7 + 4 bytes ahead of 40 * 40 cells. A shorter file stops the test here, before the
  // index below could run past its end.
  ASSERT_EQ(tile.size(), 1611u);
  EXPECT_EQ(tile[7 + 4 + 40 * 1 + 1], 5);
  EXPECT_EQ(slot_pixel(run, 7, 1, 1), 0);
  // The palette stored at the end is the one on display: the change is gone.
  const std::vector<uint8_t> library = read_file(run.file("palettes.dat"));
  // Palette 1 comes first in the library, so its colour 5 starts at byte 15.
  EXPECT_EQ(library[3 * 5], test_palette_byte(1, 5, 0));
}

// A tile has no name until it is saved, so the title first gives only program and palette; saving
// puts the name between them.
TEST(UndoRules, TheWindowTitleNamesTheProgramAndTheTile) {
  EditorRun<> edit;
  Script s;
  park(s);
  std::string at_start;
  const int start = static_cast<int>(s.passes().size());
  s.press('S').type("WALL").press(key::kEnter);
  park(s);
  edit.backend.on_pass = [&](int pass) {
    if (pass == start) at_start = edit.backend.window_title();
  };
  edit.run(s);
  EXPECT_EQ(at_start, "moxedit - palette 1");
  EXPECT_EQ(edit.backend.window_title(), "moxedit - WALL - palette 1");

  EditorRun<SoloEdition> solo;
  Script t = park(Script{}.press('S').type("TILE").press(key::kEnter));
  solo.run(t);
  EXPECT_EQ(solo.backend.window_title(), "moxsolo - TILE - palette 1");
}

}  // namespace
}  // namespace mox::test
