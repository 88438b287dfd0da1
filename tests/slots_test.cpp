/*
 * Drives the editor with scripted keys and strokes, and checks what choosing a slot by its digit
 * key does to the screen, the slot table and the names. Scripts are complete before the run
 * starts, and next_pass gives the pass numbers at which callbacks look at it. A number taken just
 * before a key is added sees the state before that key, and the number plus one the state after
 * it. End states are checked once the run is over. The last test covers the name field in the
 * shift mode and the browse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/canvas_test_support.h"

namespace mox::test {
namespace {

// What the slot area (410, 150)-(531, 271) should show: each slot's
// picture, the highlight frame of the current slot over its neighbours'
// edge pixels, and colour 0 on the rest of the area's outline.
testing::AssertionResult slot_area_shows(const Screen& s, const std::array<Tile, 10>& pictures,
                                         int current) {
  for (int y = 150; y <= 271; ++y) {
    for (int x = 410; x <= 531; ++x) {
      int want = 0;
      // The frame is tested before the pictures because it lies on edge pixels that belong to
      // neighbouring slots. A pixel off the frame and in no slot keeps the 0 set above.
      if (on_highlight(x, y, current)) {
        want = 24;
      } else {
        for (int k = 1; k <= 9; ++k) {
          const auto [kx, ky] = kSlotAt[k];
          if (x >= kx && x < kx + 40 && y >= ky && y < ky + 40)
            want = pictures[k].at(x - kx, y - ky);
        }
      }
      if (s.get_point(x, y) != want) {
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << s.get_point(x, y) << ", not " << want;
      }
    }
  }
  return testing::AssertionSuccess();
}

// Entry 0 stays a default tile so that a slot's number is its index. The seeds run from 101 to
// 109, one for each slot, so that a picture drawn in the wrong slot is noticed.
std::array<Tile, 10> nine_pictures() {
  std::array<Tile, 10> p;
  for (unsigned k = 1; k <= 9; ++k) p[k] = random_tile(100 + k);
  return p;
}

TEST(Slots, StartWithNineBlankSlotsAndSlotSevenCurrent) {
  CanvasRun r;
  r.go(Script{});
  r.finish();
  EXPECT_EQ(r.run.editor.CurrentSlot, 7);
  EXPECT_TRUE(slot_area_shows(r.run.screen, {}, 7));
  EXPECT_TRUE(grid_frame_intact(r.run.screen));
  EXPECT_TRUE(name_field_shows(r.run.screen, ""));
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(r.run.editor.SlotTable[k].x, kSlotAt[k].first) << k;
    EXPECT_EQ(r.run.editor.SlotTable[k].y, kSlotAt[k].second) << k;
    EXPECT_TRUE(same_tile(r.run.editor.SlotTable[k].image, Tile{})) << k;
    EXPECT_EQ(r.run.editor.SlotTable[k].name, "") << k;
  }
}

TEST(Slots, PaintingInSevenSurvivesAVisitToEight) {
  CanvasRun r;
  Script s;
  pick(s, 5);
  // Grid cell i starts at pixel 1 + 10 * i, so 5 falls in cell 0 and 395, between 391 and 400, in
  // cell 39: the two strokes mark opposite corners of the tile.
  paint(s, 5, 5);
  paint(s, 395, 395);
  const int eight = next_pass(s);
  s.press('8');
  s.press('7');
  Tile painted;
  painted.at(0, 0) = 5;
  painted.at(39, 39) = 5;
  // Key 8 has been handled here and the second 7 has not, so the painting must already be in the
  // slot table and the slot's picture while the grid shows the blank slot 8.
  r.at(eight + 1, [&] {
    EXPECT_EQ(r.run.editor.CurrentSlot, 8);
    EXPECT_TRUE(grid_shows(r.run.screen, Tile{}));
    EXPECT_TRUE(same_tile(r.run.editor.SlotTable[7].image, painted));
    EXPECT_TRUE(slot_shows(r.run.screen, 7, painted, 8));
  });
  r.go(s);
  r.finish();
  EXPECT_EQ(r.run.editor.CurrentSlot, 7);
  EXPECT_TRUE(grid_shows(r.run.screen, painted));
  EXPECT_TRUE(slot_shows(r.run.screen, 8, Tile{}, 7));
  EXPECT_TRUE(same_tile(r.run.editor.SlotTable[8].image, Tile{}));
}

TEST(Slots, HighlightFrameCoversNeighbourEdgesUntilAnotherSlotIsChosen) {
  CanvasRun r;
  const auto pictures = nine_pictures();
  r.at(0, [&] {
    for (int k = 1; k <= 9; ++k) r.put_slot(k, pictures[k]);
    // Slot 7's picture starts at (411, 151), so its frame runs from 410 to 411 + 40 = 451 across
    // and from 150 to 191 down. The right and bottom sides lie on pixels of slots 8 and 4, so the
    // box is drawn after all nine pictures.
    r.run.screen.draw_box(kModeReplace, 24, 410, 150, 451, 191);
  });
  Script s;
  s.press('7');
  const int five = next_pass(s);
  s.press('5');
  s.press('1');
  r.at(five, [&] { EXPECT_TRUE(slot_area_shows(r.run.screen, pictures, 7)); });
  r.at(five + 1, [&] {
    // Column 39 of 4, column 0 of 6, row 39 of 8, row 0 of 2 and a corner
    // pixel of 7, 9, 1 and 3 lie under the frame of 5.
    EXPECT_TRUE(slot_area_shows(r.run.screen, pictures, 5));
    EXPECT_EQ(r.run.screen.get_point(450, 210), 24);
    EXPECT_EQ(r.run.screen.get_point(491, 210), 24);
    EXPECT_EQ(r.run.screen.get_point(470, 190), 24);
    EXPECT_EQ(r.run.screen.get_point(470, 231), 24);
    EXPECT_TRUE(grid_shows(r.run.screen, pictures[5]));
  });
  r.go(s);
  r.finish();
  EXPECT_TRUE(slot_area_shows(r.run.screen, pictures, 1));
  EXPECT_TRUE(grid_shows(r.run.screen, pictures[1]));
  // Slot 1 is current at the end and its picture is checked through the grid above. The others
  // must hold their pictures whole, including the edge pixels that a frame covered on screen.
  for (int k = 2; k <= 9; ++k) {
    EXPECT_TRUE(same_tile(r.run.editor.SlotTable[k].image, pictures[k])) << k;
  }
}

std::set<std::string> directory_listing(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Name and size go in together, so a file that is added, removed, renamed or resized changes
    // the set.
    names.insert(entry.path().filename().string() + ":" +
                 std::to_string(std::filesystem::file_size(entry.path())));
  }
  return names;
}

TEST(Slots, TheCurrentSlotsKeyRedrawsAndChangesNothing) {
  CanvasRun r;
  r.at(0, [&] {
    r.put_slot(7, random_tile(3));
    r.put_slot(4, random_tile(4));
    r.run.editor.CurrentFileName = "KEEP";
  });
  Script s;
  s.press('7');
  pick(s, 9);
  // Pixel 55 lies in cell 5, so this sets cell (5, 5) to colour 9 after the first 7. The second 7
  // then meets a fresh edit, and redrawing from an older picture would show in the comparison.
  paint(s, 55, 55);
  const int again = next_pass(s);
  s.press('7');
  ScreenPixels before;
  std::set<std::string> files;
  r.at(again, [&] {
    before = snapshot(r.run.screen);
    files = directory_listing(r.run.dir.path());
  });
  r.at(again + 1, [&] {
    EXPECT_TRUE(snapshot(r.run.screen) == before);
    EXPECT_EQ(directory_listing(r.run.dir.path()), files);
  });
  r.go(s);
  r.finish();
  EXPECT_EQ(r.run.editor.CurrentSlot, 7);
  EXPECT_EQ(r.run.editor.CurrentFileName, "KEEP");
}

TEST(Slots, SelectingShowsTheSlotsNameAndLeavesTheWorkingName) {
  CanvasRun r;
  r.at(0, [&] {
    // The two names differ, so the field tells which one it is taken from. Slot 7 has no name,
    // which is why the field ends up empty although the working name is still WORK.
    r.run.editor.SlotTable[8].name = "EIGHT";
    r.run.editor.CurrentFileName = "WORK";
  });
  Script s;
  const int eight = next_pass(s);
  s.press('8');
  s.press('7');
  r.at(eight + 1, [&] { EXPECT_TRUE(name_field_shows(r.run.screen, "EIGHT")); });
  r.go(s);
  r.finish();
  EXPECT_TRUE(name_field_shows(r.run.screen, ""));
  EXPECT_EQ(r.run.editor.CurrentFileName, "WORK");
  EXPECT_EQ(r.run.editor.SlotTable[8].name, "EIGHT");
}

TEST(Slots, TheNameFieldNamesTheCurrentSlotInTheShiftModeAndTheViewOnlyBrowse) {
  // Slot 7 holds FLOWER, which is also the working name; slot 8 has none.
  struct Case {
    const char* what;
    Script script;
    const char* shown;  // after the script, and at the end
  };
  const Case cases[] = {
      {"8, *, an arrow", Script{}.press('8').press('*').press(key::kRight), ""},
      {"* and an arrow in slot 7", Script{}.press('*').press(key::kRight), "FLOWER"},
      {"Alt+L and a browse", Script{}.press(key::kAltL).press(key::kDown), "FLOWER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    write_file(run.file("ROCK.mox"), [] {
      // The 11 header bytes replace the start of the 1611, which leaves 1600 bytes of 3, as many
      // as a 40 by 40 tile has pixels.
      std::vector<uint8_t> b(1611, 3);
      const uint8_t header[] = {0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0};
      std::copy(std::begin(header), std::end(header), b.begin());
      return b;
    }());
    write_file(run.file("moxidx.dat"), {'R', 'O', 'C', 'K', ' ', ' ', ' ', ' ', 1, 0});
    Script s = Script{}.idle(1).append(c.script);
    // This pass follows the case's last key and precedes Enter, so the field is read there and
    // once more after the run.
    const int after = next_pass(s);
    s.press(key::kEnter).idle(1);
    // Stays false if that pass is never reached, so the test cannot succeed by skipping the check.
    bool shown = false;
    run.backend.on_pass = [&](int pass) {
      PointerHidden hidden(run.editor);
      if (pass == 0) {
        run.editor.SlotTable[7].name = "FLOWER";
        run.editor.CurrentFileName = "FLOWER";
      }
      if (pass == after) shown = name_field_shows(run.screen, c.shown);
    };
    run.run(s);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(name_field_shows(run.screen, c.shown));
    EXPECT_EQ(run.editor.CurrentFileName, "FLOWER");
  }
}

}  // namespace
}  // namespace mox::test
