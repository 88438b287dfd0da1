/*
 * Drives the editor with scripted mouse and keys and checks the enlarged grid against the current
 * slot through painting, filling and clearing. Setup and mid-run checks hang on numbered keyboard
 * reads through at(), registered before go(). finish() precedes the final pixel checks because it
 * takes the pointer off the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/canvas_test_support.h"

namespace mox::test {
namespace {

TEST(CanvasPaint, LeftButtonPaintsTheCellUnderThePointerAndItsTilePixel) {
  struct Case {
    int x, y;
    int i, j;  // the cell expected; -1: nothing is painted
  };
  // The cell is x / 10 rounded down: 389 gives 38, 390 gives 39, and 400 gives 40, past the last
  // cell. Drawn cells lie one pixel further on.
  const Case cases[] = {
      {5, 5, 0, 0},       {9, 9, 0, 0},       {0, 0, 0, 0},    // the frame row and column: cell 0
      {10, 5, 1, 0},      {5, 10, 0, 1},      {10, 10, 1, 1},  // x = 10 is drawn in cell 0
      {399, 399, 39, 39}, {390, 390, 39, 39}, {389, 389, 38, 38},
      {400, 5, -1, -1},   {5, 400, -1, -1},   {400, 400, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    CanvasRun r;
    Script s;
    pick(s, 5);
    paint(s, c.x, c.y);
    r.go(s);
    r.finish();
    Tile want;
    if (c.i >= 0) want.at(c.i, c.j) = 5;
    EXPECT_TRUE(same_tile(r.current_tile(), want));
    EXPECT_TRUE(grid_shows(r.run.screen, want));
    EXPECT_TRUE(grid_frame_intact(r.run.screen));
  }
}

// Equal colours meet only at corners, so a fill that spreads through sides changes a single cell.
// Cells with i + j even, such as (20, 20), get the first colour.
Tile checkerboard(int a, int b) {
  Tile t;
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) t.at(i, j) = static_cast<uint8_t>((i + j) % 2 ? b : a);
  }
  return t;
}

Tile halves(int left, int right) {
  Tile t = solid_tile(right);
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 20; ++i) t.at(i, j) = static_cast<uint8_t>(left);
  }
  return t;
}

// One corridor of colour 2 winding up and down between walls of colour 9,
// so the fill has to turn back again and again.
Tile serpentine() {
  Tile t = solid_tile(2);
  // Ten walls stand at columns 3, 7 and so on to 39, each with one open cell, at row 39 and row 0
  // in turn. They hold 10 * 39 cells, which leaves 1600 - 390 = 1210 for the corridor.
  for (int i = 3; i < 40; i += 4) {
    const bool gap_below = (i / 4) % 2 == 0;
    for (int j = 0; j < 40; ++j) {
      if (j != (gap_below ? 39 : 0)) t.at(i, j) = 9;
    }
  }
  return t;
}

TEST(CanvasFill, FillsTheSideConnectedCellsFromTheCellUnderThePointer) {
  struct Case {
    const char* name;
    Tile picture;
    int x, y;  // pointer position when F is pressed
    int i, j;  // the cell that position selects
    int colour;
    int changed;  // cells expected to change
  };
  const Case cases[] = {
      {"corner-only neighbours stay", checkerboard(0, 3), 205, 205, 20, 20, 7, 1},
      {"x = 10 selects cell 1", checkerboard(0, 3), 10, 10, 1, 1, 7, 1},
      {"the frame pixel selects cell 0", checkerboard(3, 0), 0, 0, 0, 0, 7, 1},
      {"frame colour reaching the edge", halves(24, 9), 5, 395, 0, 39, 5, 800},
      {"the whole tile in the frame colour", solid_tile(24), 395, 395, 39, 39, 5, 1600},
      {"already the current colour", halves(5, 9), 5, 5, 0, 0, 5, 0},
      {"winding corridor", serpentine(), 5, 5, 0, 0, 7, 1600 - 10 * 39},
      {"random, three colours", random_tile(11, {1, 2, 3}), 205, 205, 20, 20, 7, -1},
      {"random, two colours", random_tile(12, {1, 2}), 5, 5, 0, 0, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasRun r;
    Script s;
    // put_slot draws the slot but not the grid; pressing 7 selects the slot and brings the grid in
    // line.
    r.at(0, [&] { r.put_slot(7, c.picture); });
    s.press('7');
    pick(s, c.colour);
    s.move(c.x, c.y);
    // Taken before F is added, this is the read that delivers F. Work at a read runs before its
    // key is handled, so the next read is the first to see the fill.
    const int fill_pass = next_pass(s);
    s.press('F');
    ScreenPixels before, after;
    r.at(fill_pass, [&] { before = snapshot(r.run.screen); });
    r.at(fill_pass + 1, [&] { after = snapshot(r.run.screen); });
    r.go(s);
    r.finish();

    const Tile want = fill(c.picture, c.i, c.j, static_cast<uint8_t>(c.colour));
    EXPECT_TRUE(same_tile(r.current_tile(), want));
    EXPECT_TRUE(grid_shows(r.run.screen, want));
    if (c.changed >= 0) {
      int changed = 0;
      // Counts on the expected tile, which holds fill() itself to the numbers in the table.
      for (int p = 0; p < 1600; ++p) changed += want.indexes[p] != c.picture.indexes[p];
      EXPECT_EQ(changed, c.changed);
    }
    // Nothing outside the cells and the current slot moves.
    ASSERT_EQ(before.size(), after.size());
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // These bounds keep the grid frame at 0 and 401 and the highlight around slot 7 among the
        // pixels compared.
        const bool in_cells = x >= 1 && x <= 400 && y >= 1 && y <= 400;
        const bool in_slot = x >= 411 && x <= 450 && y >= 151 && y <= 190;
        if (in_cells || in_slot) continue;
        ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
      }
    }
  }
}

TEST(CanvasClear, CEmptiesGridSlotAndNames) {
  CanvasRun r;
  Script s;
  const Tile eight = random_tile(8);
  r.at(0, [&] {
    r.put_slot(7, random_tile(7));
    r.put_slot(8, eight);
    r.run.editor.SlotTable[7].name = "SEVEN";
    r.run.editor.CurrentFileName = "WORK";
  });
  s.press('7');
  const int c_pass = next_pass(s);
  s.press('C');
  r.at(c_pass, [&] { EXPECT_TRUE(name_field_shows(r.run.screen, "SEVEN")); });
  r.go(s);
  r.finish();
  EXPECT_TRUE(same_tile(r.current_tile(), Tile{}));
  EXPECT_TRUE(grid_shows(r.run.screen, Tile{}));
  EXPECT_TRUE(grid_frame_intact(r.run.screen));
  EXPECT_EQ(r.run.editor.SlotTable[7].name, "");
  EXPECT_EQ(r.run.editor.CurrentFileName, "");
  EXPECT_TRUE(name_field_shows(r.run.screen, ""));
  // Slot 7's highlight reaches x = 411 + 40 = 451, the first column of slot 8, so slot_shows
  // expects the frame colour there.
  EXPECT_TRUE(slot_shows(r.run.screen, 8, eight, 7));
}

// Every command that touches the picture, one after the other in one run;
// the run checks the grid against the slot at every read of the main loop.
TEST(CanvasInvariant, GridFollowsTheSlotThroughAMixedSession) {
  CanvasRun r;
  Script s;
  r.at(0, [&] {
    r.put_slot(7, random_tile(1, {1, 2, 3}));
    r.put_slot(5, random_tile(5));
  });
  s.press('7');
  pick(s, 6);
  paint(s, 5, 5);
  s.drag({{5, 15}, {15, 25}, {25, 35}, {395, 35}});
  s.move(205, 205).press('F');
  s.press('M').press('R');
  const int star = next_pass(s);
  s.press('*').press(key::kUp).press(key::kLeft).press(key::kLeft).press(key::kEnter);
  // Up, Left, Left and Enter are read at star + 1 to star + 4, inside the dialog, where the grid
  // need not match the slot.
  r.skip(star + 1, star + 4);
  s.idle(7);
  s.press('5');
  paint(s, 395, 395);
  s.move(100, 100).press('F');
  s.press('7').press('R').press('C');
  paint(s, 200, 200);
  s.press('5');
  r.go(s);
  r.finish();
  // finish() checks once more as pass -1, so the end state counts here too.
  EXPECT_TRUE(r.broken_passes().empty());
  EXPECT_EQ(r.run.editor.CurrentSlot, 5);
}

}  // namespace
}  // namespace mox::test
