#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/load_dialog.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

// Named pipes and links planted under the editor's file names: nothing
// waits on a pipe, and nothing is written through a link.

TEST(HostileFiles, APipeNamedLikeATileIsNoTile) {
  StoreRun run;
  ASSERT_EQ(::mkfifo(run.file("PIPE.mox").c_str(), 0600), 0);
  write_tile(run, "GOOD", random_tile(3));
  write_catalogue(run, {{"PIPE", 2}, {"GOOD", 4}});
  // The rebuild drops the pipe; a load by its name is a failed load.
  Script s = Script{}.idle(1).press('L').press('N').type("PIPE").press(key::kEnter);
  const int told = next_pass(s);
  s.press('X');
  const int again = next_pass(s);
  bool said = false, prompt_again = false;
  run.at(told, [&] {
    said = shows_text(run.screen, "PIPE.mox cannot be read - press a key", screen_map::kPrompt);
  });
  run.at(again, [&] { prompt_again = run.editor.CurrentFileName.empty(); });
  s.press(key::kEsc);
  EXPECT_EQ(run.run(s), 0);
  EXPECT_TRUE(said);
  EXPECT_TRUE(prompt_again);
  EXPECT_EQ(catalogue_of(read_file(run.file("moxidx.dat"))),
            (std::vector<std::pair<std::string, int>>{{"GOOD", 4}}));
}

TEST(HostileFiles, APipeNamedLikeTheLibraryCountsAsMissing) {
  EditorRun<> run(false);
  ASSERT_EQ(::mkfifo(run.file("palettes.dat").c_str(), 0600), 0);
  EXPECT_EQ(run.run(Script{}), 1);
  EXPECT_EQ(run.backend.text_row(0), "Palettes.dat file is missing!!!");
}

TEST(HostileFiles, TheRebuildDoesNotWriteThroughALinkedNewCatalogue) {
  StoreRun run;
  write_tile(run, "A", random_tile(5));
  write_catalogue(run, {{"A", 1}});
  const Bytes victim = {'k', 'e', 'e', 'p'};
  write_file(run.file("victim.dat"), victim);
  std::filesystem::create_symlink(run.file("victim.dat"), run.file("newidx.dat"));
  const Bytes catalogue = read_file(run.file("moxidx.dat"));
  EXPECT_EQ(run.run(Script{}), 0);
  EXPECT_EQ(read_file(run.file("victim.dat")), victim);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue);
}

TEST(HostileFiles, ABrowseThatCannotStoreThePaletteSaysSoAndGoesOnInThePaletteShown) {
  // The tile is in place before the palette is stored; when storing fails
  // the line says so, the palette stays with its change, and the browse
  // goes on with its prompt as it was.
  StoreRun run;
  write_tile(run, "RED", solid_tile(77));
  write_catalogue(run, {{"RED", 2}});
  run.files.fail_write = [](const std::string& name) { return name == "palettes.dat"; };
  // F2 changes the palette, which the browse then has to store.
  Script s = Script{}.idle(1).press(key::kF2).press('L').press('N').press(key::kDown);
  const int told = next_pass(s);
  s.press('X');
  const int again = next_pass(s);
  bool said = false, browsing = false;
  run.at(told, [&] {
    said = shows_text(run.screen, "Palette 1 not stored in palettes.dat - press a key",
                      screen_map::kPrompt);
  });
  run.at(again, [&] {
    PointerHidden hidden(run.editor);
    browsing =
        shows_text(run.screen, "Press Enter or Esc to start drawing again ", screen_map::kPrompt);
  });
  s.press(key::kEnter).idle(1);
  const int ended = next_pass(s);
  bool alike = false;
  run.at(ended, [&] {
    PointerHidden hidden(run.editor);
    alike = grid_shows(run.screen, solid_tile(77));
  });
  run.run(s);
  EXPECT_TRUE(said);
  EXPECT_TRUE(browsing);
  EXPECT_TRUE(alike);
  EXPECT_EQ(run.editor.PaletteNumber, 1);
  EXPECT_TRUE(same_tile(read_tile(run.screen, 411, 151), solid_tile(77)));
}

}  // namespace
}  // namespace mox::test
