/*
 * Drives the editor's load command with scripted keys into files that are damaged, gone or
 * unreadable, and checks what the user is left with. A test plants its files, builds the script
 * while noting the numbers of the passes it wants to look at, and hangs hooks on those passes. The
 * run then plays the script, and the hooks copy the screen and the editor's names into locals or
 * an AfterFailure, which are judged once the run is over. Hooks must therefore be set before the
 * run, and what they write to must outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "store/load_dialog.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

// The seed is fixed, so each call gives the same files in the same order, and a test may pick one
// kind by its index.
std::vector<DamagedTile> damaged_files() {
  return damaged_tile_files(random_tile(21));
}

// The line that says what failed, and the key that takes it away: R, which
// the load prompt would otherwise take as the first letter of a name.
// Returns the pass that shows the line.
int said_and_taken_away(Script& s) {
  // The pass is numbered before R joins the script, so a hook on it sees the line while the editor
  // still waits for that key.
  const int told = next_pass(s);
  s.press('R');
  return told;
}

// After a failed load: the line that said so, then the load prompt again,
// the working name empty, and the tile shown before the failure in slot and
// grid, with its name.
struct AfterFailure {
  // The starting values are ones that expect_recovered refuses: false for the flags, "?" for the
  // names. A hook that never ran thus fails the test instead of passing unseen.
  bool said = false;
  std::string line;
  bool prompt = false, field = false, grid_follows = false;
  Tile slot;
  std::string name = "?", slot_name = "?";

  // Only sets the hooks, so it has to come before the run. Both hooks keep this object's address
  // and a reference to the run: neither may be moved or destroyed until the run has ended.
  void watch(StoreRun& run, int told, int again, const std::string& failure) {
    line = failure + " - press a key";
    run.at(told, [this, &run] {
      PointerHidden hidden(run.editor);
      said = shows_text(run.screen, line, screen_map::kPrompt);
    });
    run.at(again, [this, &run] { look(run); });
  }
  void look(StoreRun& run) {
    PointerHidden hidden(run.editor);
    // The 18 blanks show that nothing of the failure line or of a typed name is left behind the
    // prompt.
    prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt) &&
             shows_text(run.screen, std::string(18, ' '), 356, 445);
    field = name_field_shows(run.screen, run.editor.SlotTable[7].name);
    slot = read_slot(run.screen, 7);
    // The grid is held against the slot just read, not against a wanted tile. expect_recovered
    // compares the slot with the wanted tile, and so the two checks together cover the grid.
    grid_follows = grid_shows(run.screen, slot);
    name = run.editor.CurrentFileName;
    slot_name = run.editor.SlotTable[7].name;
  }
  void expect_recovered(const Tile& tile, const std::string& tile_name) const {
    EXPECT_TRUE(said) << line;
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(field);
    EXPECT_TRUE(same_tile(slot, tile));
    EXPECT_TRUE(grid_follows);
    EXPECT_EQ(name, "");
    EXPECT_EQ(slot_name, tile_name);
  }
};

TEST(LoadFailure, ADamagedTileFileIsAFailedLoadByName) {
  for (const DamagedTile& d : damaged_files()) {
    SCOPED_TRACE(d.what);
    StoreRun run;
    write_file(run.file("BAD.mox"), d.file);
    const Tile work = random_tile(22);
    run.start_with(work);
    run.at(0, [&] { run.editor.SlotTable[7].name = "OLD"; });
    Script s = Script{}.idle(1).press('L').press('N').type("BAD").press(key::kEnter);
    const int told = said_and_taken_away(s);
    const int again = next_pass(s);
    s.press(key::kEsc);
    AfterFailure after;
    after.watch(run, told, again, "BAD.mox is damaged");
    EXPECT_EQ(run.run(s), 0);
    // The tile being edited is untouched.
    after.expect_recovered(work, "OLD");
    EXPECT_EQ(read_file(run.file("BAD.mox")), d.file);
    EXPECT_EQ(run.backend.beeps(), 0);
  }
}

TEST(LoadFailure, ADamagedTileFileIsAFailedBrowse) {
  for (const DamagedTile& d : damaged_files()) {
    SCOPED_TRACE(d.what);
    StoreRun run;
    write_file(run.file("BAD.mox"), d.file);
    write_catalogue(run, {{"BAD", 3}});
    run.start_with(random_tile(23));
    Script s = Script{}.idle(1).press('L').press('N').press(key::kDown);
    const int told = said_and_taken_away(s);
    const int again = next_pass(s);
    s.press(key::kEsc);
    AfterFailure after;
    after.watch(run, told, again, "BAD.mox is damaged");
    const Bytes library = read_file(run.file("palettes.dat"));
    Bytes library_then;
    // Read at the prompt, before Esc ends the editor, because Esc may itself store a changed
    // palette and would blur what the failed browse did.
    run.at(again, [&] { library_then = read_file(run.file("palettes.dat")); });
    EXPECT_EQ(run.run(s), 0);
    // The browse starts on a cleared tile, and that is what stays.
    after.expect_recovered(Tile{}, "");
    EXPECT_EQ(library_then, library);
    // The record asks for palette 3, yet palette 1 stays: a tile that fails to load does not bring
    // its palette. The position has still moved, from 0 to the record that failed.
    EXPECT_EQ(run.editor.PaletteNumber, 1);
    EXPECT_EQ(run.editor.BrowsePosition, 1);
    EXPECT_EQ(read_file(run.file("BAD.mox")), d.file);
  }
}

TEST(LoadFailure, AShorterLengthLeavesTheRestOfTheWorkTileAsItWas) {
  StoreRun run;
  const Tile a = random_tile(24), b = random_tile(25);
  write_tile(run, "A", a);
  // The block's header and its first 20 rows.
  write_file(run.file("B.mox"), tile_file(4 + 800, 39, 39, 4 + 800, b));
  run.run(Script{}
              .press('L')
              .press('N')
              .type("A")
              .press(key::kEnter)
              .press('L')
              .press('N')
              .type("B")
              .press(key::kEnter));
  hide_pointer(run.editor);
  Tile want = a;
  // 800 indexes are 20 rows of 40 and come from B; the other 800 of the 1600 stay A's. The load
  // counts as done, so the working name becomes B.
  std::copy(b.indexes.begin(), b.indexes.begin() + 800, want.indexes.begin());
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), want));
  EXPECT_TRUE(grid_shows(run.screen, want));
  EXPECT_EQ(run.editor.CurrentFileName, "B");
}

TEST(LoadFailure, APaletteNumberOutsideTheLibraryKeepsThePalette) {
  // Record n starts at byte (n - 1) * 768 of the library, so 0 would begin 768 bytes before it. 0
  // and 101 lie just outside the range 1 to 100, the other two well outside it.
  for (int palette : {0, 101, 500, -1}) {
    SCOPED_TRACE(palette);
    StoreRun run;
    const Tile brick = random_tile(26);
    write_tile(run, "BRICK", brick);
    write_catalogue(run, {{"BRICK", palette}});
    const Bytes library = read_file(run.file("palettes.dat"));
    Script s = Script{}.press('L').press('N').press(key::kDown).press(key::kEnter);
    const int done = next_pass(s);
    Bytes library_then;
    bool display = false;
    run.at(done, [&] {
      library_then = read_file(run.file("palettes.dat"));
      display = std::equal(library.begin(), library.begin() + 768, run.screen.registers());
    });
    EXPECT_EQ(run.run(s.idle(1), "1"), 0);
    hide_pointer(run.editor);
    EXPECT_EQ(library_then, library);
    EXPECT_TRUE(display);
    EXPECT_EQ(run.editor.PaletteNumber, 1);
    EXPECT_TRUE(same_tile(read_slot(run.screen, 7), brick));
    EXPECT_TRUE(grid_shows(run.screen, brick));
    EXPECT_TRUE(name_field_shows(run.screen, "BRICK"));
  }
}

TEST(LoadFailure, ATileGoneSinceStartUpIsAFailedBrowse) {
  StoreRun run;
  write_tile(run, "GONE", random_tile(27));
  write_catalogue(run, {{"GONE", 2}});
  // Removed only once the editor runs: the rebuild at start-up drops records whose tile is
  // missing, and Down would then have no record to fail on.
  run.at(0, [&] { std::filesystem::remove(run.file("GONE.mox")); });
  Script s = Script{}.idle(1).press('L').press('N').press(key::kDown);
  const int told = said_and_taken_away(s);
  const int again = next_pass(s);
  s.press(key::kEsc);
  AfterFailure after;
  after.watch(run, told, again, "GONE not found");
  EXPECT_EQ(run.run(s), 0);
  after.expect_recovered(Tile{}, "");
  EXPECT_EQ(run.editor.PaletteNumber, 1);
}

TEST(LoadFailure, AFailedBrowseStepLeavesTheTileShownBefore) {
  StoreRun run;
  const Tile a = random_tile(29);
  write_tile(run, "A", a);
  write_file(run.file("BAD.mox"), damaged_files()[3].file);
  write_catalogue(run, {{"A", 2}, {"BAD", 3}});
  Script s = Script{}.idle(1).press('L').press('N').press(key::kDown).press(key::kDown);
  const int told = said_and_taken_away(s);
  const int again = next_pass(s);
  s.press(key::kEsc);
  AfterFailure after;
  after.watch(run, told, again, "BAD.mox is damaged");
  EXPECT_EQ(run.run(s), 0);
  after.expect_recovered(a, "A");
  // The first Down took A with its palette 2. The second fails on BAD, so palette 3 is not taken,
  // while the position stands on record 2.
  EXPECT_EQ(run.editor.PaletteNumber, 2);
  EXPECT_EQ(run.editor.BrowsePosition, 2);
}

TEST(LoadFailure, ACatalogueThatCannotBeOpenedIsAFailedBrowse) {
  StoreRun run;
  write_tile(run, "A", random_tile(28));
  write_catalogue(run, {{"A", 2}});
  Script s = Script{}.press('L').press('N');
  const int browse = next_pass(s);
  s.press(key::kDown);
  const int told = said_and_taken_away(s);
  const int again = next_pass(s);
  s.press(key::kEsc);
  run.at(browse, [&] {
    // The swap waits until start-up has rebuilt the catalogue. A directory takes the file's place
    // because a catalogue that is merely missing makes the arrows do nothing, without a message.
    std::filesystem::remove(run.file("moxidx.dat"));
    std::filesystem::create_directory(run.file("moxidx.dat"));
  });
  AfterFailure after;
  after.watch(run, told, again, "moxidx.dat cannot be read");
  EXPECT_EQ(run.run(s), 0);
  after.expect_recovered(Tile{}, "");
  EXPECT_TRUE(std::filesystem::is_directory(run.file("moxidx.dat")));
}

// The question is the GIF import's; a failure in it asks it again after the
// names are forgotten.
TEST(LoadFailure, ATileFileThatCannotBeReadIsSaid) {
  // A directory of the tile's name cannot be read as a file.
  StoreRun run;
  std::filesystem::create_directory(run.file("DIR.mox"));
  const Tile work = random_tile(30);
  run.start_with(work);
  Script s = Script{}.idle(1).press('L').press('N').type("DIR").press(key::kEnter);
  const int told = said_and_taken_away(s);
  const int again = next_pass(s);
  s.press(key::kEsc);
  AfterFailure after;
  after.watch(run, told, again, "DIR.mox cannot be read");
  EXPECT_EQ(run.run(s), 0);
  after.expect_recovered(work, "");
}

TEST(LoadFailure, AFailedQuestionStartsTheCommandAgain) {
  static int asked;
  // A static lets the lambda count without a capture. It keeps its value if the test is repeated
  // in one process, hence the reset.
  asked = 0;
  StoreRun run;
  run.editor.CurrentFileName = "KEEP";
  run.editor.SlotTable[7].name = "SLOT";
  run.backend.append(Script{}.press(key::kEsc));
  run_load_command(run.editor, LoadTarget::TileArea, [](Editor&) {
    // The first call throws and the second lets the command go on to the load dialog. Nothing here
    // catches the error, so run_load_command has to.
    if (++asked == 1) throw FileError("no such picture");
    return true;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(run.editor.CurrentFileName, "");
  EXPECT_EQ(run.editor.SlotTable[7].name, "");
  EXPECT_TRUE(name_field_shows(run.screen, ""));
  EXPECT_EQ(run.backend.passes_read(), 1);  // the load dialog's Esc
}

TEST(LoadFailure, TheLoadNameTakesTheSaveNamesCharacters) {
  StoreRun run;
  run.run(Script{}.press('L').press('N').type("ABCDEFGHI./").press(key::kEsc));
  EXPECT_EQ(run.backend.beeps(), 3);
}

}  // namespace
}  // namespace mox::test
