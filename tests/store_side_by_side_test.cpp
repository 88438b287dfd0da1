// The catalogue's lock as the dialogs meet it: another program's turn is
// waited for, and one that lasts too long is a failed save or browse.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "formats/catalogue.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

TEST(SideBySide, ASaveWaitsForAnotherProgramsTurn) {
  StoreRun run;
  write_tile(run, "A", Tile{});
  write_catalogue(run, {{"A", 1}});
  // Optional, so that the lock can be taken and given up in the middle of the run.
  std::optional<CatalogueLock> other;
  std::thread release;
  Script s = Script{}.idle(1).press('S').type("B");
  // The lock is taken after B is typed and before Enter is read, so the save is sure to find it
  // held. The thread lets go 300 ms later, while the dialog waits.
  run.at(next_pass(s), [&] {
    other.emplace(run.files);
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other.reset();
    });
  });
  s.press(key::kEnter);
  run.run(s);
  // Needed before the test ends: a std::thread destroyed while joinable terminates the program.
  release.join();
  EXPECT_EQ(catalogue_of(read_file(run.file("moxidx.dat"))),
            (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 1}}));
  EXPECT_EQ(run.editor.SlotTable[7].name, "B");
}

TEST(SideBySide, ACatalogueHeldTooLongIsAFailedSaveAndBrowse) {
  StoreRun run;
  write_tile(run, "A", Tile{});
  write_catalogue(run, {{"A", 1}});
  // Declared after the run, so it is destroyed first and the lock goes while run.files still
  // exists. Nothing releases it earlier, so both the save and the browse have to give up.
  std::optional<CatalogueLock> other;
  Script s = Script{}.idle(1);
  // Taken after an idle pass, when the start-up has finished with the catalogue.
  run.at(next_pass(s), [&] { other.emplace(run.files); });
  s.press('S').type("B").press(key::kEnter);
  const int save_told = next_pass(s);
  s.press(' ');
  const int after_save = next_pass(s);
  s.press(key::kEsc).press('L').press('N').press(key::kDown);
  const int told = next_pass(s);
  s.press('X');
  const int after_browse = next_pass(s);
  s.press(key::kEsc);
  bool said = false, save_prompt = false, load_prompt = false;
  run.at(told, [&] {
    // The same held lock is told differently here: the browse reports a catalogue it cannot read,
    // the save one in use by another program.
    said = shows_text(run.screen, "moxidx.dat cannot be read - press a key", screen_map::kPrompt);
  });
  bool save_said = false;
  run.at(save_told, [&] {
    save_said = shows_text(run.screen, "the catalogue is in use by another program - press a key",
                           screen_map::kPrompt);
  });
  // Not empty at first, so that only a cleared slot name can pass the check.
  std::string save_name = "?";
  run.at(after_save, [&] {
    PointerHidden hidden(run.editor);
    save_prompt = shows_text(run.screen, "Enter Save Filename (8 char.) ->", screen_map::kPrompt);
    save_name = run.editor.SlotTable[7].name;
  });
  run.at(after_browse, [&] {
    PointerHidden hidden(run.editor);
    load_prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt);
  });
  run.run(s);
  EXPECT_TRUE(save_said);
  EXPECT_TRUE(save_prompt);
  EXPECT_EQ(save_name, "");
  EXPECT_TRUE(said);
  EXPECT_TRUE(load_prompt);
  // B must not be listed, since its save never got its turn.
  EXPECT_EQ(catalogue_of(read_file(run.file("moxidx.dat"))),
            (std::vector<std::pair<std::string, int>>{{"A", 1}}));
}

}  // namespace
}  // namespace mox::test
