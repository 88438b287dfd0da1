/*
 * Drives the load prompt with scripted keys and checks what the screen and the editor hold
 * afterwards. Tile files, and a catalogue where browsing needs one, are written before the run
 * starts. What shows only for a moment is sampled by an on_pass hook, at pass numbers that
 * next_pass gave while the script was built. The lasting result is read after the run, once the
 * pointer is hidden so that it cannot cover pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/pointer.h"
#include "formats/tile_file.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

void write_tile(SoloRun& run, const std::string& name, const Tile& p) {
  mox::write_tile(run.files, name + ".mox", p);
}

// Writes a catalogue of a single ten-byte record: the name in bytes 0 to 7, cut or padded with
// blanks, then the palette number in byte 8, which holds at most 255. "BRICK" with palette 3
// becomes the five letters, three blanks, 3 and 0.
void write_catalogue_entry(SoloRun& run, const std::string& name, int palette) {
  // Sized once and written into: GCC 12 warns wrongly (-Warray-bounds) when
  // a short vector grows.
  std::vector<uint8_t> record(10, ' ');
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 8), record.begin());
  record[8] = static_cast<uint8_t>(palette);
  record[9] = 0;
  write_file(run.file("moxidx.dat"), record);
}

TEST(SoloLoad, LGoesStraightToTheLoadPrompt) {
  SoloRun run;
  Script s;
  s.press('L');
  const int asked = next_pass(s);
  s.press('N');
  const int typed = next_pass(s);
  s.press(key::kEsc);
  // Each flag starts at the value that fails its check, so a pass that is never reached cannot let
  // the test succeed.
  bool prompt = false, question = true, echoed = false;
  run.backend.on_pass = [&](int pass) {
    if (pass == asked) {
      prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt);
      question = shows_text(run.screen, "Load from gif (Y/N) ->", screen_map::kPrompt);
    }
    // N is no answer here but the first letter of a name.
    if (pass == typed) echoed = shows_text(run.screen, "N", screen_map::kNameEcho);
  };
  run.run(s);
  EXPECT_TRUE(prompt);
  EXPECT_FALSE(question);
  EXPECT_TRUE(echoed);
}

TEST(SoloLoad, LoadByNameShowsTheTileEverywhereAndTheName) {
  SoloRun run;
  write_tile(run, "BRICK", striped_picture());
  Script s = paint_sample();
  // The name is typed in small letters, while the file and the expected name are in capitals.
  s.press('L').type("brick").press(key::kEnter);
  run.run(park(s));
  hide_pointer(run.editor);
  EXPECT_TRUE(shows_picture(run.screen, striped_picture()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
  EXPECT_TRUE(shows_text(run.screen, "Filename = BRICK        ", screen_map::kNameField));
  EXPECT_EQ(run.editor.CurrentFileName, "BRICK");
  // No catalogue record gives this tile a palette, so the number stays 1; the browsed load below
  // takes 3 from its record.
  EXPECT_EQ(run.editor.PaletteNumber, 1);
}

TEST(SoloLoad, MissingTileLeavesTheTileAndAsksAgain) {
  SoloRun run;
  Script s = paint_sample();
  s.press('L').type("NONE").press(key::kEnter);
  const int told = next_pass(s);
  // The key that dismisses the message is not taken as a letter of the next name: the prompt comes
  // back, and Esc then leaves it.
  s.press('X');
  const int again = next_pass(s);
  s.press(key::kEsc);
  bool said = false, prompt = false, blank_name = false;
  run.backend.on_pass = [&](int pass) {
    if (pass == told)
      said = shows_text(run.screen, "NONE not found - press a key", screen_map::kPrompt);
    if (pass != again) return;
    prompt = shows_text(run.screen, "Enter Load Filename (8 char.) ->", screen_map::kPrompt);
    blank_name = shows_text(run.screen, "Filename =         ", screen_map::kNameField);
  };
  run.run(park(s));
  hide_pointer(run.editor);
  EXPECT_TRUE(said);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(blank_name);
  EXPECT_TRUE(shows_picture(run.screen, sample_picture()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
  EXPECT_EQ(run.editor.CurrentFileName, "");
}

TEST(SoloLoad, BrowsedTileFillsTheCopiesWithItsPalette) {
  SoloRun run;
  write_tile(run, "BRICK", striped_picture());
  write_catalogue_entry(run, "BRICK", 3);
  Script s = paint_sample();
  // Down at the prompt starts the browse at the only record, and Enter takes the tile shown.
  s.press('L').press(key::kDown).press(key::kEnter);
  run.run(park(s));
  hide_pointer(run.editor);
  EXPECT_TRUE(shows_picture(run.screen, striped_picture()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
  EXPECT_TRUE(shows_text(run.screen, "Filename = BRICK        ", screen_map::kNameField));
  EXPECT_EQ(run.editor.PaletteNumber, 3);
}

TEST(SoloLoad, ViewOnlyLoadLeavesTheTileAlone) {
  SoloRun run;
  write_tile(run, "BRICK", striped_picture());
  Script s = paint_sample();
  s.press(key::kAltL).type("BRICK").press(key::kEnter);
  run.run(park(s));
  hide_pointer(run.editor);
  EXPECT_TRUE(shows_picture(run.screen, sample_picture()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
  // The enlarged view lies below the preview.
  const Tile p = striped_picture();
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      // Each tile pixel is drawn as a block of 3 by 3 from (410, 280), and the added 1 reads its
      // middle: column 2, row 0 is read at (417, 281).
      ASSERT_EQ(run.pixel(410 + 3 * c + 1, 280 + 3 * r + 1), p.at(c, r)) << c << ", " << r;
    }
  }
}

}  // namespace
}  // namespace mox::test
