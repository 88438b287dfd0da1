// The work of runs that ended comes back at the next start: the question on
// the prompt line, what Y puts back and N leaves, the single-tile edition's
// share of a nine-slot file, the user's state folder where the directory
// cannot take the file, the way out when nothing can, and the start line
// counted per run (a live run left out: recovery_live_run_test.cpp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "editions/moxsolo/solo_edition.h"
#include "formats/recovery_file.h"
#include "platform/keys.h"
#include "platform/versions.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// Taken once for the whole program, so the times written into the files and the times expected in
// the questions come from the same second. The tests subtract from it to make one run older than
// another.
const int64_t kNow = static_cast<int64_t>(std::time(nullptr));

// A run that ended (no process 0 runs an editor) left this file.
fs::path leave_recovery(const fs::path& dir, const Recovery& r, const std::string& stamp,
                        int pid = 0) {
  // An existing folder is accepted, so a test can leave several files in one directory.
  fs::create_directories(dir / kRecoveryFolder);
  // The program, stamp and process together make the name, as in moxedit-B-0. Files left in one
  // directory need different stamps, or they would share one path.
  const fs::path p = dir / kRecoveryFolder / (r.program + "-" + stamp + "-" + std::to_string(pid));
  write_file(p, encode_recovery(r));
  return p;
}

// Builds the work of a moxedit run. Every slot number given must be a valid index into the names.
Recovery edit_work(int64_t at, std::vector<RecoveredTile> tiles, int palette = 1) {
  Recovery r;
  r.program = "moxedit";
  r.written_at = at;
  r.palette_number = palette;
  r.tiles = std::move(tiles);
  // Reads r.tiles and not the parameter, which has been moved from by now. The name is stored a
  // second time under its slot: {7, "FLOWER"} also sets names[7].
  for (const RecoveredTile& t : r.tiles) r.names[static_cast<size_t>(t.slot)] = t.name;
  return r;
}

// The seed stands for the picture: the tests call random_tile with the same seed again to get the
// tile they expect back.
RecoveredTile tile_in(int slot, const std::string& name, unsigned seed) {
  return {slot, name, random_tile(seed)};
}

// "25.12 14:02", as the question names a time.
std::string day_and_minute(int64_t seconds) {
  // For the value shown, substr(8, 2) gives 25, substr(5, 2) gives 12 and substr(11) gives 14:02,
  // which join to "25.12 14:02".
  const std::string when = local_minute(seconds);  // 2026-12-25 14:02
  return when.substr(8, 2) + "." + when.substr(5, 2) + " " + when.substr(11);
}

// A directory with a palette library that several editors can use one after the other. The member
// dir is constructed before the constructor's body runs, so its path is ready for the write.
struct Directory {
  Directory() { write_file(dir.path() / "palettes.dat", test_palette_library()); }
  TempDir dir;
};

// One run of either program in a directory that outlives it.
template <typename EditionType>
struct RunIn {
  // The editor is built from the four members above it, so it has to stay declared last: members
  // are constructed in the order of declaration and destroyed in reverse.
  explicit RunIn(const fs::path& dir) : files(dir) {}
  Screen screen;
  ScriptedBackend backend;
  Files files;
  EditionType edition;
  Editor editor{screen, backend, files, edition};
};

// XDG_STATE_HOME for one test.
class StateHome {
 public:
  // The variable belongs to the whole process, so the object must live as long as any run that is
  // to see the new value. The old value is copied because setenv may invalidate the pointer that
  // getenv returned.
  explicit StateHome(const fs::path& p) {
    if (const char* was = std::getenv("XDG_STATE_HOME")) was_ = was;
    ::setenv("XDG_STATE_HOME", p.c_str(), 1);
  }
  ~StateHome() {
    // An empty old value and a missing one are both restored as missing; the XDG rules treat the
    // two alike.
    if (was_.empty()) {
      ::unsetenv("XDG_STATE_HOME");
    } else {
      ::setenv("XDG_STATE_HOME", was_.c_str(), 1);
    }
  }

 private:
  std::string was_;
};

TEST(RecoveryQuestion, YPutsTheSlotsBackWithTheirNamesAndPaletteAsOneUndoStep) {
  StoreRun run;
  const Recovery left =
      edit_work(kNow - 60, {tile_in(3, "", 2), tile_in(7, "FLOWER", 1)}, /*palette=*/2);
  const fs::path file = leave_recovery(run.dir.path(), left, "20260101T000000Z");
  Script s;
  // next_pass marks a point in the script, and run.at hangs a check on that number. The checks
  // only fill flags, which are tested after the run, so a check that never ran leaves its flag
  // false and fails the test.
  const int asked = next_pass(s);
  s.press('Y');
  const int answered = next_pass(s);
  s.idle(1).press(key::kCtrlZ);
  const int undone = next_pass(s);
  s.idle(1).press(key::kEsc);
  bool question = false, back = false, file_gone = false, undone_all = false;
  int palette = 0;
  run.at(asked, [&] {
    question =
        shows_text(run.screen,
                   "Recover 2 unsaved tiles from " + day_and_minute(left.written_at) + "? (Y/N) ->",
                   screen_map::kPrompt);
  });
  run.at(answered, [&] {
    // The pointer flips the pixels below it, so it is taken off before the picture is read.
    PointerHidden hidden(run.editor);
    // Slot 7 is read from the screen and slot 3 from the table, so both the drawing and the stored
    // state are covered.
    back = read_slot(run.screen, 7) == random_tile(1) &&
           run.editor.SlotTable[3].image == random_tile(2) &&
           run.editor.SlotTable[7].name == "FLOWER" && name_field_shows(run.screen, "FLOWER");
    palette = run.editor.PaletteNumber;
    file_gone = !fs::exists(file);
  });
  run.at(undone, [&] {
    PointerHidden hidden(run.editor);
    // A single Ctrl+Z was pressed, yet both slots must be blank again: the recovery counts as one
    // step.
    undone_all = read_slot(run.screen, 7) == Tile{} && run.editor.SlotTable[3].image == Tile{};
  });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_TRUE(question);
  EXPECT_TRUE(back);
  EXPECT_EQ(palette, 2);
  EXPECT_TRUE(file_gone);
  EXPECT_TRUE(undone_all);
}

TEST(RecoveryQuestion, NLeavesTheFileAndAsksAboutTheNextEscAboutNoMore) {
  struct Case {
    const char* what;
    int first_key;
    bool second_asked;
  };
  // N goes on to the older file, where Y then restores slot 2. Esc ends the questions, so the Y
  // that follows answers none and the older file stays.
  const Case cases[] = {{"N", 'N', true}, {"Esc", key::kEsc, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    const fs::path newer =
        leave_recovery(run.dir.path(), edit_work(kNow - 60, {tile_in(8, "", 4)}), "B");
    const fs::path older =
        leave_recovery(run.dir.path(), edit_work(kNow - 120, {tile_in(2, "", 5)}), "A");
    Script s = Script{}.press(c.first_key);
    const int second = next_pass(s);
    s.press('Y').idle(1).press(key::kEsc).press(key::kEsc);
    bool asked = false;
    run.at(second, [&] {
      asked = shows_text(run.screen, "Recover 1 unsaved tile from " + day_and_minute(kNow - 120),
                         screen_map::kPrompt);
    });
    run.run(s);
    EXPECT_EQ(asked, c.second_asked);
    EXPECT_TRUE(fs::exists(newer));
    // Only the file whose question got Y is used up; the newer one stays in both cases.
    EXPECT_EQ(fs::exists(older), !c.second_asked);
    EXPECT_EQ(run.editor.SlotTable[2].image == random_tile(5), c.second_asked);
  }
}

TEST(RecoveryQuestion, TheSingleTileEditionTakesTheCurrentSlotsTileAndTheRestWaits) {
  EditorRun<SoloEdition> run;
  Recovery left = edit_work(kNow - 60, {tile_in(3, "ROCK", 7), tile_in(7, "", 8)});
  // Makes slot 3, and so ROCK, the tile that the single-tile edition takes; slot 7 is the one left
  // waiting.
  left.current_slot = 3;
  const fs::path file = leave_recovery(run.dir.path(), left, "A");
  Script s = Script{}.press('Y');
  const int told = next_pass(s);
  s.press(' ').idle(1).press(key::kEsc);
  bool said = false, taken = false;
  run.backend.on_pass = [&](int pass) {
    if (pass != told) return;
    said = shows_text(run.screen, "1 more tile waits for moxedit or moxtool recover - press a key",
                      screen_map::kPrompt);
    PointerHidden hidden(run.editor);
    // The two sevens are unrelated: the first is the place on the screen, the second is the seed
    // of ROCK, which came from slot 3.
    taken = read_slot(run.screen, 7) == random_tile(7) && run.editor.CurrentFileName == "ROCK";
  };
  EXPECT_EQ(run.run(s), 0);
  EXPECT_TRUE(said);
  EXPECT_TRUE(taken);
  // The old run's file keeps slot 7 for moxedit; this run's keeps ROCK.
  const auto rest = decode_recovery(read_file(file));
  ASSERT_TRUE(rest);
  ASSERT_EQ(rest->tiles.size(), 1u);
  EXPECT_EQ(rest->tiles[0].slot, 7);
  EXPECT_EQ(list_recoveries(run.dir.path()).size(), 2u);
}

TEST(RecoveryQuestion, FilesOfTheLastVersionStillRead) {
  Recovery r = edit_work(kNow, {tile_in(5, "OLD", 3)});
  std::vector<uint8_t> bytes = encode_recovery(r);
  // The last version ended the file after the tiles: no current slot and
  // no directory.
  bytes.resize(bytes.size() - 3);
  // With the tail cut off, the file must still decode, with its tiles unchanged and the absent
  // current slot read as 0.
  const auto read = decode_recovery(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->tiles, r.tiles);
  EXPECT_EQ(read->current_slot, 0);
}

// A stroke, then Esc.
Script stroke_and_esc() {
  Script s = Script{}.idle(1);
  paint(s, 55, 75);
  return s.press(key::kEsc);
}

TEST(RecoveryQuestion,
     WhereTheDirectoryCannotTakeTheWorkTheStateFolderDoesAndTheNextStartOffersIt) {
  Directory d;
  // The state folder lies inside the temporary directory. Being declared after d, this object is
  // destroyed first, so the variable is restored before the directory goes.
  StateHome state(d.dir.path() / "state");
  // The directory's own folder is taken by a file.
  write_file(d.dir.path() / kRecoveryFolder, {});
  Tile painted;
  {
    // The block ends the first editor before the second one opens the same directory; only the
    // painted tile is carried over for the comparison.
    RunIn<EditEdition> first(d.dir.path());
    first.backend.append(stroke_and_esc());
    ASSERT_EQ(run_editor(first.editor, ""), 0);
    PointerHidden hidden(first.editor);
    painted = read_slot(first.screen, 7);
  }
  ASSERT_NE(painted, Tile{});
  // The search is given the working directory, yet it must find the file in the state folder.
  const auto found = list_recoveries(d.dir.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file.parent_path(), d.dir.path() / "state" / "mox" / "recovery");
  RunIn<SoloEdition> next(d.dir.path());
  next.backend.append(Script{}.press('Y').idle(1).press(key::kEsc));
  ASSERT_EQ(run_editor(next.editor, ""), 0);
  PointerHidden hidden(next.editor);
  EXPECT_EQ(read_slot(next.screen, 7), painted);
}

TEST(RecoveryQuestion, WhereNothingTakesTheWorkEscSaysSoAndOnlyASecondEscLeavesWithStatusOne) {
  StoreRun run;
  // /dev/null is no directory, so no folder can be made below it, whatever rights the user has.
  // The system's text for that error is the "Not a directory" expected below.
  StateHome state("/dev/null/state");
  write_file(run.file(kRecoveryFolder), {});
  Script s = stroke_and_esc();
  const int told = next_pass(s);
  // This key takes back the first Esc, so the next Esc must give the warning anew, and only the
  // one directly after it leaves.
  s.press('X');  // back to work
  s.press(key::kEsc);
  const int again = next_pass(s);
  s.press(key::kEsc);
  bool said = false, said_again = false;
  const std::string line = "Unsaved work cannot be kept: Not a directory - Esc again leaves";
  run.at(told, [&] { said = shows_text(run.screen, line, screen_map::kPrompt); });
  run.at(again, [&] { said_again = shows_text(run.screen, line, screen_map::kPrompt); });
  EXPECT_EQ(run.run(s), 1);
  EXPECT_TRUE(said);
  EXPECT_TRUE(said_again);
  EXPECT_EQ(run.backend.text_row(0), "Unsaved work was not kept: Not a directory");
  EXPECT_EQ(run.backend.text_log().find("Thank You"), std::string::npos);
}

TEST(RecoveryQuestion, TheNewestTwentyRunsAreKeptAndTheStartSaysWhenOldOnesGo) {
  StoreRun run;
  for (int k = 0; k < 23; ++k) {
    // The times rise with k, so k = 0, 1 and 2 are the three oldest of the 23 runs and the ones to
    // go.
    leave_recovery(run.dir.path(), edit_work(kNow - 1000 + k, {tile_in(1, "", 1)}),
                   "T" + std::to_string(100 + k));
  }
  // The first Esc answers the question about the files left, the second ends the run.
  EXPECT_EQ(run.run(Script{}.press(key::kEsc).press(key::kEsc)), 0);
  EXPECT_NE(run.backend.text_log().find(
                "3 old recovery files removed: the newest 20 runs and 50 MB are kept"),
            std::string::npos)
      << run.backend.text_log();
  const auto left = list_recoveries(run.dir.path());
  ASSERT_EQ(left.size(), 20u);
  // The list runs from newest to oldest, so its last entry is the oldest run kept, k = 3.
  EXPECT_EQ(left.back().recovery.written_at, kNow - 1000 + 3);
}

TEST(RecoveryQuestion, ARunThatEndsWithNothingUnsavedLeavesNoEmptyFolder) {
  StoreRun run;
  Script s = Script{}.idle(1);
  paint(s, 55, 75);
  s.idle(1).press('S').type("KEPT").press(key::kEnter).idle(1);
  const int saved = next_pass(s);
  s.press(key::kEsc);
  // Recovery files are written apart from the editor's own passes, so the check waits for the
  // writer to finish before Esc is handled.
  run.at(saved, [&] { run.editor.recovery.writer.wait_until_written(); });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_FALSE(fs::exists(run.file(kRecoveryFolder)));
}

}  // namespace
}  // namespace mox::test

namespace mox::test {
namespace {

TEST(RecoveryQuestion, AColourChangeNotYetStoredIsKeptAndYBringsItBack) {
  Bytes changed;
  {
    StoreRun run;
    Script s = Script{}.idle(1).press(key::kF2).idle(1);
    const int noted = next_pass(s);
    s.press(key::kEsc);
    bool kept = false;
    run.at(noted, [&] {
      run.editor.recovery.writer.wait_until_written();
      const auto found = list_recoveries(run.dir.path());
      // The size is tested first, so found[0] is read only when there is exactly one file. It must
      // hold changed colours and no tiles.
      kept = found.size() == 1 && found[0].recovery.palette_unsaved &&
             found[0].recovery.tiles.empty() &&
             Bytes(found[0].recovery.palette.begin(), found[0].recovery.palette.end()) !=
                 test_palette(1);
      if (kept) changed.assign(found[0].recovery.palette.begin(), found[0].recovery.palette.end());
    });
    EXPECT_EQ(run.run(s), 0);
    EXPECT_TRUE(kept);
    // Esc stored it: nothing is left to recover.
    EXPECT_TRUE(list_recoveries(run.dir.path()).empty());
  }
  // A new directory with the original library, so the changed colours can reach it only through
  // the recovery file left below.
  StoreRun run;
  Recovery left;
  left.program = "moxedit";
  left.written_at = kNow - 60;
  left.palette_unsaved = true;
  std::copy(changed.begin(), changed.end(), left.palette.begin());
  leave_recovery(run.dir.path(), left, "A");
  Script s;
  const int asked = next_pass(s);
  s.press('Y').idle(1).press(key::kEsc);
  bool question = false;
  run.at(asked, [&] {
    question = shows_text(run.screen,
                          "Recover unsaved colours of palette 1 from " +
                              day_and_minute(left.written_at) + "? (Y/N) ->",
                          100, 445);
  });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_TRUE(question);
  // Esc stores the colours brought back.
  const Bytes library = read_file(run.file("palettes.dat"));
  // Palette 1 is the first 768 bytes of the library; these must equal the colours noted in the
  // first run.
  EXPECT_EQ(Bytes(library.begin(), library.begin() + 768), changed);
}

}  // namespace
}  // namespace mox::test
