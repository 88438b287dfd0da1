/*
 * Plays whole load sessions through the editor, by typed name and by stepping through the
 * catalogue, into the work tile with L or into the preview with Alt-L. The helpers write tiles and
 * catalogue, and compare palette registers and screen pixels with what was written. State that
 * only shows between two keys is caught by hooks on numbered passes; the rest is read after the
 * run. The browse tests follow one position and one palette number from key to key, so the order
 * of the keys in a script decides what each check expects.
 */
#include <gtest/gtest.h>

#include "store/load_dialog.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

// N answers the question that follows L; the name is typed only after it.
Script load(const std::string& typed) {
  return Script{}.press('L').press('N').type(typed).press(key::kEnter);
}

// The display palette equals library record n as the test library has it.
testing::AssertionResult shows_palette(const Screen& s, int n) {
  for (int c = 0; c < 256; ++c) {
    for (int k = 0; k < 3; ++k) {
      // Part k of colour c lies at 3 * c + k, so colour 200 starts at register 600. The first
      // difference ends the check and names the colour.
      if (s.registers()[3 * c + k] != test_palette_byte(n, c, k)) {
        return testing::AssertionFailure() << "colour " << c << " is not palette " << n << "'s";
      }
    }
  }
  return testing::AssertionSuccess();
}

// The tile enlarged three times at (410, 280).
testing::AssertionResult preview_shows(const Screen& s, const Tile& t) {
  for (int y = 280; y < 400; ++y) {
    for (int x = 410; x < 530; ++x) {
      // 120 pixels a side divided by 3 give the tile's 40: x 410 to 412 all show column 0, and x
      // 413 begins column 1.
      const int want = t.at((x - 410) / 3, (y - 280) / 3);
      if (s.get_point(x, y) != want) {
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << s.get_point(x, y) << ", not " << want;
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST(LoadDialog, AMissingTileLeavesTheTileBeingEditedAndAsksAgain) {
  StoreRun run;
  const Tile work = random_tile(3);
  run.start_with(work);
  run.at(0, [&] { run.editor.SlotTable[7].name = "WORK"; });
  Script s = Script{}.idle(1).append(load("NONE"));
  const int told = next_pass(s);
  s.press('X');  // takes the line away, and is no letter of a name
  const int again = next_pass(s);
  s.press(key::kEsc);
  bool said = false, prompt = false, field = false, slot = false, grid = false;
  run.at(told, [&] {
    said = shows_text(run.screen, "NONE not found - press a key", screen_map::kPrompt);
  });
  run.at(again, [&] {
    PointerHidden hidden(run.editor);
    prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt) &&
             shows_text(run.screen, std::string(18, ' '), 356, 445);
    field = name_field_shows(run.screen, "WORK");
    slot = same_tile(read_slot(run.screen, 7), work);
    grid = grid_shows(run.screen, work);
  });
  run.run(s);
  EXPECT_TRUE(said);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(field);
  EXPECT_TRUE(slot);
  EXPECT_TRUE(grid);
  // The two names part here: the working name that was typed is forgotten, while the slot keeps
  // the name of the tile still in it.
  EXPECT_EQ(run.editor.CurrentFileName, "");
  EXPECT_EQ(run.editor.SlotTable[7].name, "WORK");
  EXPECT_EQ(run.backend.beeps(), 0);
}

TEST(LoadDialog, ByNameFillsSlotAndGridAndKeepsThePalette) {
  StoreRun run;
  const Tile brick = random_tile(5);
  write_tile(run, "BRICK", brick);
  write_catalogue(run, {{"BRICK", 9}});
  run.start_with(random_tile(6));
  // Typed in small letters on purpose: the load has to find BRICK.mox and report the name in
  // capitals. The catalogue's palette 9 must not replace palette 2, which the run starts with,
  // since only a browse takes a record's palette.
  Script s = Script{}.idle(1).append(load("brick"));
  const int loaded = next_pass(s);
  // S opens the save dialog and Esc leaves it. Without this the slot's name would stay empty, as
  // the hook sees it right after the load.
  s.press('S').press(key::kEsc);
  bool slot = false, grid = false, field = false, palette = false;
  std::string name, slot_name = "?";
  run.at(loaded, [&] {
    PointerHidden hidden(run.editor);
    slot = same_tile(read_slot(run.screen, 7), brick);
    grid = grid_shows(run.screen, brick);
    field = name_field_shows(run.screen, "");
    palette = shows_palette(run.screen, 2);
    name = run.editor.CurrentFileName;
    slot_name = run.editor.SlotTable[7].name;
  });
  run.run(s, "2");
  EXPECT_TRUE(slot);
  EXPECT_TRUE(grid);
  EXPECT_TRUE(field);
  EXPECT_TRUE(palette);
  EXPECT_EQ(name, "BRICK");
  EXPECT_EQ(slot_name, "");
  EXPECT_EQ(run.editor.PaletteNumber, 2);
  // The following save dialog takes the loaded name as its name on entry.
  EXPECT_EQ(run.editor.SlotTable[7].name, "BRICK");
}

TEST(LoadDialog, AltLPreviewsWithoutTouchingSlotGridPaletteOrNames) {
  StoreRun run;
  const Tile brick = random_tile(7), mine = random_tile(8);
  write_tile(run, "BRICK", brick);
  run.start_with(mine);
  run.at(0, [&] {
    run.editor.SlotTable[7].name = "MINE";
    run.editor.CurrentFileName = "WORK";
  });
  run.run(Script{}.idle(1).press(key::kAltL).type("BRICK").press(key::kEnter), "4");
  hide_pointer(run.editor);
  EXPECT_TRUE(preview_shows(run.screen, brick));
  EXPECT_TRUE(shows_text(run.screen, "BRICK", screen_map::kPreviewName));
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), mine));
  EXPECT_TRUE(grid_shows(run.screen, mine));
  EXPECT_EQ(run.editor.PaletteNumber, 4);
  EXPECT_EQ(run.editor.SlotTable[7].name, "MINE");
  EXPECT_EQ(run.editor.CurrentFileName, "WORK");
  EXPECT_TRUE(name_field_shows(run.screen, "MINE"));
}

TEST(LoadDialog, WithoutACatalogueTheArrowsDoNothingSilently) {
  StoreRun run;
  Script s = Script{}.press('L').press('N').press(key::kUp).press(key::kDown);
  const int after = next_pass(s);
  // The dot is refused with a beep. That one beep shows that the dialog still reads keys and that
  // the count works, which gives the zero before it a meaning.
  s.press('.').press(key::kEsc);
  bool prompt = false;
  int beeps = -1;
  run.at(after, [&] {
    prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt);
    beeps = run.backend.beeps();
  });
  run.run(s);
  EXPECT_TRUE(prompt);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(run.backend.beeps(), 1);
  EXPECT_EQ(run.editor.BrowsePosition, 0);
}

// Three listed tiles, each with its own palette.
struct Listed {
  std::string name;
  int palette;
  Tile tile;
};

// The names are already in sorted order, so the rebuild at start-up leaves record r + 1 as
// listed[r]. The palettes differ from each other and from palette 1, which the editor starts with,
// so the palette number alone tells which record was taken.
std::vector<Listed> list_three(StoreRun& run) {
  std::vector<Listed> listed = {
      {"AAA", 3, random_tile(11)}, {"BBB", 5, random_tile(12)}, {"CCC", 7, random_tile(13)}};
  std::vector<std::pair<std::string, int>> records;
  for (const Listed& l : listed) {
    write_tile(run, l.name, l.tile);
    records.emplace_back(l.name, l.palette);
  }
  write_catalogue(run, records);
  return listed;
}

// A mark on colour 200 of the display, which no library palette has.
void mark_display(Screen& s, int mark) {
  Palette p{};
  p[600] = p[601] = p[602] = static_cast<uint8_t>(mark);
  // Only colour 200 is sent, from its bytes 600 to 602; the zeros in the rest of p never reach the
  // display.
  s.palette_set(p, 200, 200);
}

int stored_mark(const Bytes& library, int record) {
  // Records count from 1, so colour 200 of record 3 is at 2 * 768 + 600 = 2136. Three unequal
  // bytes are no mark and give -1.
  const size_t at = static_cast<size_t>(record - 1) * 768 + 600;
  if (library[at] != library[at + 1] || library[at] != library[at + 2]) return -1;
  return library[at];
}

TEST(CatalogueBrowser, StepsThroughTheRecordsStoringEachPaletteItLeaves) {
  StoreRun run;
  const auto listed = list_three(run);
  run.start_with(random_tile(14));
  Script s = Script{}.press('L').press('N');
  const int first = next_pass(s);  // each Down and Up from here marks the display
  s.press(key::kDown).press(key::kDown).press(key::kDown).press(key::kDown).press(key::kUp);
  s.press(key::kEnter);
  // Each mark is set just before its key is handled, so it lands in the palette that key may
  // leave. Mark 40 goes to palette 1, 41 to 3 and 42 to 5. The fourth Down finds no further
  // record, so 43 stays on the display until Up brings 44, and palette 7 is stored with 44. k is
  // captured by value because the loop is long over when the hook runs.
  for (int k = 0; k < 5; ++k) run.at(first + k, [&run, k] { mark_display(run.screen, 40 + k); });

  // What each browse step shows: the record, its name and its palette, and
  // the grid black until the browse ends.
  std::vector<int> shown;
  std::vector<int> positions;
  bool grid_black = true, prompt = true;
  for (int k = 1; k <= 5; ++k) {
    run.at(first + k, [&] {
      PointerHidden hidden(run.editor);
      int which = -1;
      for (int r = 0; r < 3; ++r) {
        // Slot, name and palette must all belong to the same record; a mix of two records leaves
        // -1 and breaks the list compared below.
        if (read_slot(run.screen, 7) == listed[r].tile &&
            name_field_shows(run.screen, listed[r].name) &&
            run.editor.PaletteNumber == listed[r].palette) {
          which = r + 1;
        }
      }
      shown.push_back(which);
      positions.push_back(run.editor.BrowsePosition);
      grid_black = grid_black && grid_shows(run.screen, Tile{});
      prompt = prompt && shows_text(run.screen, "Press Enter or Esc to start drawing again ",
                                    screen_map::kPrompt);
    });
  }
  // The five arrows are read in passes first to first + 4 and Enter in first + 5, so this is the
  // first pass after the browse has ended.
  const int end = first + 6;
  bool grid_at_end = false;
  run.at(end, [&] {
    PointerHidden hidden(run.editor);
    grid_at_end = grid_shows(run.screen, listed[1].tile);
  });
  run.run(s);

  // The second 3 is the Down at the last record, which stays there and does not wrap round to the
  // first.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 2}));
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 3, 2}));
  EXPECT_TRUE(grid_black);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(grid_at_end);
  EXPECT_EQ(run.editor.BrowsePosition, 2);
  EXPECT_EQ(run.editor.PaletteNumber, 5);
  EXPECT_EQ(run.editor.CurrentFileName, "BBB");
  EXPECT_EQ(run.editor.SlotTable[7].name, "BBB");
  const Bytes library = read_file(run.file("palettes.dat"));
  EXPECT_EQ(stored_mark(library, 1), 40);  // left for record 1's palette
  EXPECT_EQ(stored_mark(library, 3), 41);
  EXPECT_EQ(stored_mark(library, 5), 42);
  EXPECT_EQ(stored_mark(library, 7), 44);  // left again by Up
}

TEST(CatalogueBrowser, ASecondBrowseGoesOnFromWhereTheFirstStopped) {
  StoreRun run;
  const auto listed = list_three(run);
  Script s = Script{}.press('L').press('N').press(key::kDown).press(key::kDown).press(key::kEsc);
  const int stopped = next_pass(s);
  // Esc ended only the browse, so the same run can start another. Its single Down goes from 2 to
  // 3, where a position reset to 0 would give 1.
  s.press('L').press('N').press(key::kDown).press(key::kEnter);
  int position_between = -1;
  run.at(stopped, [&] { position_between = run.editor.BrowsePosition; });
  run.run(s);
  hide_pointer(run.editor);
  EXPECT_EQ(position_between, 2);
  EXPECT_EQ(run.editor.BrowsePosition, 3);
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), listed[2].tile));
  EXPECT_EQ(run.editor.PaletteNumber, 7);
}

TEST(CatalogueBrowser, AnEmptyCatalogueShowsNothing) {
  StoreRun run;
  // An empty catalogue differs from a missing one: the browse does start and clears slot and grid,
  // though there is no record to show. The random tile put in first makes that clearing visible.
  write_file(run.file("moxidx.dat"), {});
  run.start_with(random_tile(15));
  run.run(Script{}
              .idle(1)
              .press('L')
              .press('N')
              .press(key::kDown)
              .press(key::kUp)
              .press(key::kDown)
              .press(key::kEnter),
          "6");
  hide_pointer(run.editor);
  EXPECT_EQ(run.editor.BrowsePosition, 0);
  EXPECT_EQ(run.editor.PaletteNumber, 6);
  EXPECT_EQ(run.editor.CurrentFileName, "");
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), Tile{}));
  EXPECT_TRUE(grid_shows(run.screen, Tile{}));
  EXPECT_EQ(run.backend.beeps(), 0);
}

TEST(CatalogueBrowser, UpAtTheFirstRecordChangesNothing) {
  StoreRun run;
  const auto listed = list_three(run);
  run.run(Script{}
              .press('L')
              .press('N')
              .press(key::kDown)
              .press(key::kUp)
              .press(key::kUp)
              .press(key::kEnter));
  hide_pointer(run.editor);
  EXPECT_EQ(run.editor.BrowsePosition, 1);
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), listed[0].tile));
  EXPECT_EQ(run.editor.PaletteNumber, 3);
}

TEST(CatalogueBrowser, AltLBrowsesInThePreviewOnly) {
  StoreRun run;
  const auto listed = list_three(run);
  const Tile mine = random_tile(16);
  run.start_with(mine);
  run.at(0, [&] { run.editor.CurrentFileName = "WORK"; });
  run.run(
      Script{}.idle(1).press(key::kAltL).press(key::kDown).press(key::kDown).press(key::kEnter));
  hide_pointer(run.editor);
  EXPECT_TRUE(preview_shows(run.screen, listed[1].tile));
  EXPECT_TRUE(shows_text(run.screen, "BBB", screen_map::kPreviewName));
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), mine));
  EXPECT_TRUE(grid_shows(run.screen, mine));
  EXPECT_EQ(run.editor.PaletteNumber, 1);
  // The position moves in a preview browse as well, although palette, slot, grid and working name
  // stay as they were.
  EXPECT_EQ(run.editor.BrowsePosition, 2);
  EXPECT_EQ(run.editor.CurrentFileName, "WORK");
}

}  // namespace
}  // namespace mox::test
