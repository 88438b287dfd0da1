// Unsaved work kept for recovery: which slots count as unsaved, when the
// recovery file is written and removed, the start-up's line about it, and
// the note a save over another tile leaves on the prompt line.

#include <gtest/gtest.h>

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

Script save_as(const std::string& typed) {
  return Script{}.press('S').type(typed).press(key::kEnter);
}

// A cell of the grid painted with the current colour.
Script paint_cell(int i, int j) {
  Script s;
  return paint(s, 10 * i + 5, 10 * j + 5);
}

size_t files_in(const fs::path& dir) {
  std::error_code ec;
  size_t n = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

TEST(Recovery, EscKeepsEachSlotThatDiffersFromWhatWasLoadedOrSaved) {
  StoreRun run;
  const Tile drawn = random_tile(5);
  write_tile(run, "LOADED", random_tile(6));
  run.start_with(drawn);
  // Slot 7 drawn, slot 8 painted on, slot 9 loaded and left as loaded.
  Script s = Script{}.idle(1).press('8').append(paint_cell(3, 4)).press('9');
  s.press('L').press('N').type("LOADED").press(key::kEnter).press(key::kEsc);
  EXPECT_EQ(run.run(s), 0);
  const auto found = list_recoveries(run.dir.path());
  ASSERT_EQ(found.size(), 1u);
  const Recovery& r = found[0].recovery;
  EXPECT_EQ(r.program, "moxedit");
  EXPECT_EQ(r.palette_number, 1);
  ASSERT_EQ(r.tiles.size(), 2u);
  for (const RecoveredTile& t : r.tiles) {
    SCOPED_TRACE(t.slot);
    // As the screen shows it, where the current slot's frame leaves it.
    EXPECT_TRUE(slot_shows(run.screen, t.slot, t.pixels, run.editor.CurrentSlot));
  }
  EXPECT_EQ(r.tiles[0].slot, 7);
  EXPECT_EQ(r.tiles[1].slot, 8);
  EXPECT_EQ(r.names[9], "");  // a load by name gives the slot no name
  EXPECT_EQ(run.editor.CurrentFileName, "LOADED");
}

TEST(Recovery, NothingUnsavedLeavesNoRecoveryFile) {
  struct Case {
    const char* what;
    Script script;
  };
  const Case cases[] = {
      {"nothing done", Script{}.idle(2)},
      {"painted, then saved", Script{}.append(paint_cell(1, 1)).append(save_as("A"))},
      {"painted, then undone", Script{}.append(paint_cell(1, 1)).press(key::kCtrlZ)},
      {"a tile loaded", Script{}.press('L').press('N').type("OLD").press(key::kEnter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    write_tile(run, "OLD", random_tile(3));
    Script s = c.script;
    s.press(key::kEsc);
    EXPECT_EQ(run.run(s), 0);
    EXPECT_TRUE(list_recoveries(run.dir.path()).empty());
    EXPECT_EQ(files_in(run.file(kRecoveryFolder)), 0u);
  }
}

// While the editor runs, a change reaches the recovery file a few seconds
// later (here at once); undoing it all takes the file away again.
TEST(Recovery, TheFileFollowsTheWorkWhileTheEditorRuns) {
  StoreRun run;
  run.editor.recovery.delay_ms = 0;
  Script s = Script{}.append(paint_cell(2, 2)).idle(1);
  const int painted = next_pass(s);
  s.press(key::kCtrlZ).idle(1);
  const int undone = next_pass(s);
  s.idle(1).press(key::kEsc);
  size_t while_painted = 0, while_undone = 9;
  run.at(painted, [&] {
    run.editor.recovery.writer.wait_until_written();
    while_painted = list_recoveries(run.dir.path()).size();
  });
  run.at(undone, [&] {
    run.editor.recovery.writer.wait_until_written();
    while_undone = files_in(run.file(kRecoveryFolder));
  });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_EQ(while_painted, 1u);
  EXPECT_EQ(while_undone, 0u);
}

TEST(Recovery, TheSingleTileEditionKeepsItsTileToo) {
  EditorRun<SoloEdition> run;
  Script s;
  paint(s, 205, 205).press(key::kEsc);
  EXPECT_EQ(run.run(s), 0);
  const auto found = list_recoveries(run.dir.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].recovery.program, "moxsolo");
  ASSERT_EQ(found[0].recovery.tiles.size(), 1u);
  EXPECT_EQ(found[0].recovery.tiles[0].pixels, read_slot(run.screen, 7));
}

TEST(Recovery, TheNextStartSaysWhatCanBeRecoveredAndChangesNothingElse) {
  StoreRun run;
  Recovery left;
  left.program = "moxedit";
  left.written_at = 1'800'000'000;
  left.tiles = {{7, "FLOWER", {}}, {8, "", {}}, {2, "", {}}};
  fs::create_directory(run.file(kRecoveryFolder));
  write_file(run.file(kRecoveryFolder) / "moxedit-old", encode_recovery(left));
  // Esc answers the question and then leaves.
  EXPECT_EQ(run.run(Script{}.idle(1).press(key::kEsc).press(key::kEsc)), 0);
  // The test runs elsewhere than its working directory, as an editor
  // started from a menu does: the command names the directory.
  EXPECT_NE(run.backend.text_log().find("3 unsaved tiles from " + local_minute(left.written_at) +
                                        " can be recovered: moxtool -C " + run.dir.path().string() +
                                        " recover"),
            std::string::npos)
      << run.backend.text_log();
  // The old run's file stays for moxtool recover.
  EXPECT_EQ(list_recoveries(run.dir.path()).size(), 1u);
}

TEST(SaveOverAnotherTile, ThePromptLineSaysWhereTheOldOneIsUntilTheNextKey) {
  StoreRun run;
  const Tile old_tile = random_tile(1), new_tile = random_tile(2);
  write_tile(run, "STONE", old_tile);
  run.start_with(new_tile);
  Script s = Script{}.idle(1).append(save_as("STONE")).idle(1);
  const int after_save = next_pass(s);
  s.press('M').idle(1);
  const int after_key = next_pass(s);
  s.press(key::kEsc);
  bool note = false, wiped = false;
  Tile mirrored;
  run.at(after_save, [&] {
    note =
        bool(shows_text(run.screen, "Old STONE kept: moxtool versions STONE", screen_map::kPrompt));
  });
  run.at(after_key, [&] {
    wiped = bool(shows_text(run.screen, std::string(44, ' '), screen_map::kPrompt));
    mirrored = read_slot(run.screen, 7);
  });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_TRUE(note);
  EXPECT_TRUE(wiped);
  // The key that took the note away did what it always does.
  Tile want;
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) want.at(i, j) = new_tile.at(39 - i, j);
  }
  EXPECT_EQ(mirrored, want);
  const auto kept = list_versions(run.dir.path(), "STONE.mox");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept[0].file), tile_file_bytes(old_tile));
}

// A new name, and the tile saved again under the name it was loaded or
// saved with: no note (the version is kept all the same).
TEST(SaveOverAnotherTile, TheTilesOwnNameOrANewOneLeavesNoNote) {
  struct Case {
    const char* what;
    Script before;
    const char* saved;
    size_t versions;
  };
  const Case cases[] = {
      {"a new name", Script{}, "NEW", 0},
      {"saved again", save_as("MINE"), "MINE", 1},
      {"loaded by name", Script{}.press('L').press('N').type("OLD").press(key::kEnter), "OLD", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    write_tile(run, "OLD", random_tile(3));
    run.start_with(random_tile(2));
    Script s = Script{}.idle(1).append(c.before).append(save_as(c.saved)).idle(1);
    const int after_save = next_pass(s);
    s.press(key::kEsc);
    bool blank = false;
    run.at(after_save, [&] {
      blank = bool(shows_text(run.screen, std::string(44, ' '), screen_map::kPrompt));
    });
    EXPECT_EQ(run.run(s), 0);
    EXPECT_TRUE(blank);
    EXPECT_FALSE(run.editor.prompt_note_shown);
    EXPECT_EQ(list_versions(run.dir.path(), std::string(c.saved) + ".mox").size(), c.versions);
  }
}

}  // namespace
}  // namespace mox::test
