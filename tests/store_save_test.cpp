/*
 * Drives the save dialog with scripted keys and checks the files it leaves, the text on the screen
 * and the names the editor holds. A test builds a Script, hands it to an EditorRun with a working
 * directory of its own, and checks the results once run() has returned. What must be seen in the
 * middle of a run is caught in backend.on_pass, which is set before run() and copies its findings
 * into locals. The pass to watch comes from next_pass(s), called before further keys are appended,
 * since it stands for the script as it is so far.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/store_test_support.h"

namespace mox::test {
namespace {

constexpr int kSlot7X = 411, kSlot7Y = 151;

Script save_as(const std::string& typed) {
  return Script{}.press('S').type(typed).press(key::kEnter);
}

// Puts a picture on the current slot's screen area when the run starts: the
// save takes the tile from the screen.
void show_on_slot_at_start(EditorRun<>& run, const Tile& t) {
  // The hook runs after this call has returned, so it holds its own copy of the tile; the run is
  // held by reference and must still be there. It takes the place of any on_pass set before.
  run.backend.on_pass = [&run, t](int pass) {
    if (pass != 0) return;
    PointerHidden hidden(run.editor);
    draw_tile(run.screen, t, kSlot7X, kSlot7Y);
  };
}

TEST(SaveDialog, WritesTheTileAsShownAndListsItInCapitals) {
  EditorRun<> run;
  const Tile t = random_tile(41);
  show_on_slot_at_start(run, t);
  // The idle pass comes before S, so the picture is on the slot by the time the dialog opens.
  EXPECT_EQ(run.run(Script{}.idle(1).append(save_as("stone")), "4"), 0);

  const Bytes file = read_file(run.file("STONE.mox"));
  // 7 bytes up to the end of the length word, 4 of width and height, then 40 x 40 = 1600 pixels.
  // The length word, low byte first, counts what follows it: 0x0644 = 1604.
  ASSERT_EQ(file.size(), 1611u);
  EXPECT_EQ(file[5], 0x44);
  EXPECT_EQ(file[6], 0x06);
  // Width and height are stored less one, so 40 becomes 0x27 = 39.
  EXPECT_EQ(Bytes(file.begin() + 7, file.begin() + 11), (Bytes{0x27, 0x00, 0x27, 0x00}));
  EXPECT_EQ(file, tile_file_bytes(t));
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"STONE", 4}}));
  // STONE fills bytes 0 to 4 of the name field; byte 5 is the first of the padding, which must be
  // blanks and not zeros.
  EXPECT_EQ(read_file(run.file("moxidx.dat"))[5], ' ');
  // No scratch file stays behind.
  EXPECT_EQ(directory_names(run.dir.path()),
            (std::vector<std::string>{"STONE.mox", "moxidx.dat", "palettes.dat"}));
  EXPECT_EQ(run.editor.CurrentFileName, "STONE");
  EXPECT_EQ(run.editor.SlotTable[7].name, "STONE");
  EXPECT_TRUE(name_field_shows(run.screen, "STONE"));
  // The prompt is 32 characters long, so 42 blanks from its start show that it was wiped.
  EXPECT_TRUE(shows_text(run.screen, std::string(42, ' '), screen_map::kPrompt));
}

TEST(SaveDialog, EchoesEightCharactersAndBeepsAtTheNinth) {
  EditorRun<> run;
  Script s = Script{}.press('S').type("ABCDEFGHI");
  // Nine letters have been typed here, one more than the field takes.
  const int full = next_pass(s);
  s.press(key::kBackspace);
  const int one_less = next_pass(s);
  // Left erases just as Backspace does: ABCDEFGH is down to ABCDEFG after the first and ABCDEF
  // after the second, which is the name saved.
  s.press(key::kLeft).press(key::kEnter);
  int beeps_when_full = -1;
  std::string name_when_full, name_one_less;
  bool echoed = true, erased = false, prompt = false;
  run.backend.on_pass = [&](int pass) {
    if (pass == full) {
      beeps_when_full = run.backend.beeps();
      name_when_full = run.editor.CurrentFileName;
      prompt = shows_text(run.screen, "Enter Save Filename (8 char.) ->", screen_map::kPrompt);
      for (int k = 0; k < 8; ++k) {
        echoed = echoed && shows_text(run.screen, std::string(1, "ABCDEFGH"[k]), 360 + 9 * k, 445);
      }
    }
    if (pass == one_less) {
      name_one_less = run.editor.CurrentFileName;
      // 423 = 360 + 9 * 7, the cell of the eighth letter that Backspace has to blank.
      erased = shows_text(run.screen, " ", 423, 445);
    }
  };
  run.run(s);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(echoed);
  EXPECT_EQ(beeps_when_full, 1);
  EXPECT_EQ(name_when_full, "ABCDEFGH");
  EXPECT_EQ(name_one_less, "ABCDEFG");
  EXPECT_TRUE(erased);
  EXPECT_EQ(run.editor.CurrentFileName, "ABCDEF");
  EXPECT_TRUE(std::filesystem::exists(run.file("ABCDEF.mox")));
  // Still the one beep of the ninth letter: erasing and Enter add none.
  EXPECT_EQ(run.backend.beeps(), 1);
}

TEST(SaveDialog, KeysOutsideTheNameCharactersBeepAndAreNotTaken) {
  const int refused[] = {'.',  '/',      '=',        '_',         '~',      '\t',
                         0xE9, key::kUp, key::kDown, key::kRight, key::kF1, key::kAltL};
  for (int k : refused) {
    SCOPED_TRACE(k);
    EditorRun<> run;
    // The refused key goes between two good ones, so AB.mox proves both that it was left out and
    // that the entry went on after it.
    run.run(Script{}.press('S').press('A').press(k).press('B').press(key::kEnter));
    EXPECT_EQ(run.backend.beeps(), 1);
    EXPECT_EQ(directory_names(run.dir.path()),
              (std::vector<std::string>{"AB.mox", "moxidx.dat", "palettes.dat"}));
  }
}

TEST(SaveDialog, TakesBlanksAndTheMarksUpToTheHyphen) {
  EditorRun<> run;
  // Exactly eight characters, so a beep could come only from a character being refused, not from a
  // full field.
  run.run(save_as("a b,-!\"9"));
  EXPECT_EQ(run.backend.beeps(), 0);
  EXPECT_TRUE(std::filesystem::exists(run.file("A B,-!\"9.mox")));
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A B,-!\"9", 1}}));
}

// The catalogue pads names with blanks, so a record cannot tell "A  " from "A"; a file named with
// the blanks would not match its record at the next start.
TEST(SaveDialog, TrailingBlanksAreNoPartOfTheFileSoTheNextStartKeepsTheTile) {
  EditorRun<> run;
  run.run(save_as("a  "));
  EXPECT_TRUE(std::filesystem::exists(run.file("A.mox")));
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 1}}));
  EditorRun<> next;
  std::filesystem::copy(run.file("A.mox"), next.file("A.mox"));
  std::filesystem::copy(run.file("moxidx.dat"), next.file("moxidx.dat"));
  EXPECT_EQ(next.run(Script{}), 0);
  EXPECT_EQ(read_file(next.file("moxidx.dat")), catalogue_bytes({{"A", 1}}));
}

TEST(SaveDialog, ANameOfBlanksOnlyIsAFailedSave) {
  EditorRun<> run;
  // Enter fails the save, the blank after it answers the message, and the read that follows is the
  // dialog asking again.
  Script s = Script{}.press('S').type("  ").press(key::kEnter).press(' ');
  bool asked_again = false;
  const int again = next_pass(s);
  run.backend.on_pass = [&](int pass) {
    if (pass == again) asked_again = run.editor.CurrentFileName.empty();
  };
  s.press(key::kEsc);
  run.run(s);
  EXPECT_TRUE(asked_again);
  // Neither a tile nor a catalogue is made for such a name.
  EXPECT_EQ(directory_names(run.dir.path()), (std::vector<std::string>{"palettes.dat"}));
}

TEST(SaveDialog, EnterWithNothingTypedWritesNothing) {
  EditorRun<> run;
  write_catalogue(run, {{"A", 2}});
  write_tile(run, "A", Tile{});
  const auto before = directory_names(run.dir.path());
  // Enter is tried on a field never typed in and on one emptied again by Backspace; both must
  // leave the listed tile and its record alone.
  run.run(Script{}
              .press('S')
              .press(key::kEnter)
              .press('S')
              .press('X')
              .press(key::kBackspace)
              .press(key::kEnter));
  EXPECT_EQ(directory_names(run.dir.path()), before);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 2}}));
  EXPECT_EQ(run.backend.beeps(), 0);
}

TEST(SaveDialog, SavingAListedNameUpdatesItsPaletteInItsPlace) {
  EditorRun<> run;
  write_catalogue(run, {{"B", 1}, {"C", 2}});
  write_tile(run, "B", Tile{});
  write_tile(run, "C", Tile{});
  Script s = save_as("A");
  // Four presses of + take the palette from 3 to 7. The second save, typed in small letters, must
  // find the record A and change it, not add another.
  s.type("++++").append(save_as("a"));
  run.run(s, "3");
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"B", 1}, {"C", 2}, {"A", 7}}));
}

TEST(SaveDialog, ANewNameGoesAfterTheLastRecord) {
  EditorRun<> run;
  const std::vector<std::pair<std::string, int>> five = {
      {"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}};
  write_catalogue(run, five);
  for (const auto& [name, palette] : five) write_tile(run, name, Tile{});
  // AA would sort between A and B, so finding it last shows that the catalogue is not kept in
  // alphabetical order.
  run.run(save_as("AA"));
  auto want = five;
  want.emplace_back("AA", 1);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes(want));
}

TEST(SaveDialog, EscGivesTheTileTheNameThatWasCurrentWhenSWasPressed) {
  EditorRun<> run;
  run.backend.on_pass = [&](int pass) {
    if (pass != 0) return;
    // The two names differ on purpose: after Esc the slot must hold the current name, BRICK, and
    // not its own earlier STONE. Typing NEW changes CurrentFileName, so that has to be put back
    // too.
    run.editor.CurrentFileName = "BRICK";
    run.editor.SlotTable[7].name = "STONE";
  };
  run.run(Script{}.idle(1).press('S').type("NEW").press(key::kEsc));
  EXPECT_EQ(run.editor.SlotTable[7].name, "BRICK");
  EXPECT_EQ(run.editor.CurrentFileName, "BRICK");
  EXPECT_TRUE(name_field_shows(run.screen, "BRICK"));
  EXPECT_FALSE(std::filesystem::exists(run.file("NEW.mox")));
}

// A failed save never touches the tile that was there; the prompt line
// says why until a key, then the dialog forgets the names and asks again.
TEST(SaveDialog, AFailedSaveForgetsTheNamesAndAsksAgain) {
  struct Case {
    const char* what;
    // Returns true for a file whose write is to fail; null lets all writes through.
    std::function<bool(const std::string&)> refuse;
    bool tile_is_a_folder;
    bool tile_replaced;  // the catalogue failed after the tile file was complete
    const char* said;
  };
  // With every write refused the message still names STONE.mox, because the tile is written before
  // the catalogue.
  const Case cases[] = {
      {"the disk is full", [](const std::string& n) { return n == "STONE.mox"; }, false, false,
       "STONE.mox cannot be written: disk full - press a key"},
      {"the folder takes no writes", [](const std::string&) { return true; }, false, false,
       "STONE.mox cannot be written: disk full - press a key"},
      {"STONE.mox is a folder", nullptr, true, false,
       "STONE.mox cannot be written: a directory - press a key"},
      {"the catalogue cannot be written", [](const std::string& n) { return n == "moxidx.dat"; },
       false, true, "moxidx.dat cannot be written: disk full - press a key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    const Tile old_tile = random_tile(1), new_tile = random_tile(2);
    if (c.tile_is_a_folder) {
      std::filesystem::create_directory(run.file("STONE.mox"));
    } else {
      write_tile(run, "STONE", old_tile);
    }
    write_catalogue(run, {{"STONE", 2}});
    Bytes catalogue;  // as the start-up left it
    const auto names = directory_names(run.dir.path());

    Script s = Script{}.idle(1).append(save_as("STONE"));
    const int told = next_pass(s);
    s.press(' ');
    const int again = next_pass(s);
    s.press(key::kEsc);
    bool said = false, prompt = false, empty_field = false;
    // Starting from "?" keeps a pass that was never reached from looking like a forgotten name.
    std::string name_then = "?", slot_name_then = "?";
    run.backend.on_pass = [&](int pass) {
      if (pass == 0) {
        catalogue = read_file(run.file("moxidx.dat"));
        PointerHidden hidden(run.editor);
        draw_tile(run.screen, new_tile, kSlot7X, kSlot7Y);
        run.editor.SlotTable[7].name = "OLD";
        run.editor.CurrentFileName = "OLD";
        // Set only now, when the start-up is over, so that the refusals hit the save and not the
        // start-up's own writing.
        run.files.fail_write = c.refuse;
      }
      if (pass == told) said = shows_text(run.screen, c.said, screen_map::kPrompt);
      if (pass == again) {
        // The failure message is longer than the prompt, so the blanks beyond it show that no tail
        // of the message is left.
        prompt = shows_text(run.screen, "Enter Save Filename (8 char.) ->", screen_map::kPrompt) &&
                 shows_text(run.screen, std::string(10, ' '), 388, 445);
        empty_field = name_field_shows(run.screen, "");
        name_then = run.editor.CurrentFileName;
        slot_name_then = run.editor.SlotTable[7].name;
        // Lifted once the dialog asks again, so nothing written later in the run is refused.
        run.files.fail_write = nullptr;
      }
    };
    EXPECT_EQ(run.run(s), 0);
    EXPECT_TRUE(said);
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(empty_field);
    EXPECT_EQ(name_then, "");
    EXPECT_EQ(slot_name_then, "");
    // Esc gives back no OLD here: the failure had already cleared the name it would restore.
    EXPECT_EQ(run.editor.SlotTable[7].name, "");
    EXPECT_EQ(run.backend.beeps(), 0);
    // Holds even where the tile was replaced: its record stays as it was.
    EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue);
    // A tile that was replaced is kept as a version, and one that could not
    // be saved is kept for recovery; nothing else is left. (A folder in the
    // tile's place made the start-up drop its record, kept in .mox-versions.)
    auto names_after = names;
    names_after.push_back(c.tile_replaced ? ".mox-versions" : ".mox-recovery");
    if (c.tile_is_a_folder) names_after.push_back(".mox-versions");
    std::sort(names_after.begin(), names_after.end());
    EXPECT_EQ(directory_names(run.dir.path()), names_after);
    if (c.tile_is_a_folder) {
      EXPECT_TRUE(std::filesystem::is_directory(run.file("STONE.mox")));
    } else {
      EXPECT_EQ(read_file(run.file("STONE.mox")),
                tile_file_bytes(c.tile_replaced ? new_tile : old_tile));
    }
  }
}

}  // namespace
}  // namespace mox::test
