// The map view (T): the whole screen as 16 by 12 tiles, the corner set of
// two slots laid by the corner rule or one tile repeated, until any key or
// click, which gives the editor back exactly as it was.

#include "store/map_view.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "canvas/tile_area.h"
#include "platform/scripted/screenshot.h"
#include "tests/seam_fixture.h"
#include "tests/solo_fixture.h"
#include "tests/store_test_support.h"
#include "tile/tile_terrain.h"

namespace mox::test {
namespace {

using ScreenPixels = std::array<uint8_t, 640 * 480>;

// The screen is read pixel by pixel through get_point and stored row by row, so pixel (5, 2) lands
// at 2 * 640 + 5 = 1285. The copy is kept by value because the screen itself goes on changing with
// later passes.
ScreenPixels pixels_of(const Screen& s) {
  ScreenPixels out;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) out[static_cast<size_t>(y * 640 + x)] = s.get_point(x, y);
  }
  return out;
}

// Every pixel of the screen the map's, but for the rows of the prompt line
// when `prompt_line` is false.
testing::AssertionResult shows_map(const Screen& s, const std::vector<Tile>& tiles,
                                   const std::vector<int>& places, bool prompt_line = true) {
  for (int y = 0; y < 480; ++y) {
    // The skipped rows 445 to 458 lie wholly inside the last row of tiles, which spans 440 to 479;
    // the other rows of those tiles are still compared.
    if (!prompt_line && y >= 445 && y < 445 + 14) continue;
    for (int x = 0; x < 640; ++x) {
      // `places` holds one index into `tiles` for each cell, row by row. Pixel (85, 130) is in
      // column 2 of row 3, so its cell is 3 * 16 + 2 = 50, and the tile's own pixel there is (5,
      // 10).
      const Tile& t = tiles[static_cast<size_t>(places[(y / 40) * kMapColumns + x / 40])];
      if (s.get_point(x, y) != t.at(x % 40, y % 40)) {
        return testing::AssertionFailure() << "pixel " << x << ", " << y;
      }
    }
  }
  return testing::AssertionSuccess();
}

// Tests call this again for the expected tile instead of keeping the first one, so it has to give
// the same tile each time.
Tile grass() {
  return periodic_tile(21);
}

Tile stone() {
  Tile t = periodic_tile(22);
  // The sum wraps in eight bits: an index of 200 becomes 44.
  for (uint8_t& v : t.indexes) v = static_cast<uint8_t>(v + 100);
  return t;
}

TEST(MapView, TWithAnotherSlotShowsTheTwoAsACornerSetMapAndGivesTheEditorBack) {
  StoreRun run;
  run.start_with(grass());
  run.at(0, [&] {
    PointerHidden hidden(run.editor);
    put_slot_picture(run.editor, 3, stone());
    // The expected mask and corner map below are computed from this same seed, so the two numbers
    // must stay equal.
    run.editor.map_seed = 77;
  });
  // The script is only written down here. Each next_pass notes the pass on which a check will
  // hang, and nothing is played until run.run(s).
  Script s;
  s.idle(2);
  const int before = next_pass(s);
  s.press('T');
  const int asked = next_pass(s);
  s.press('3');
  const int shown = next_pass(s);
  s.idle(3).press('Q');
  const int back = next_pass(s);
  s.idle(1);

  // Both are filled on one pass and read on a later one, so they live outside the lambdas, which
  // capture them by reference.
  ScreenPixels screen_before{};
  size_t steps_before = 0;
  run.at(before, [&] {
    screen_before = pixels_of(run.screen);
    steps_before = run.editor.history.bytes();
  });
  run.at(asked, [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(shows_text(run.screen, std::string("Map with slot (1-9) ->"), 100, 445));
  });
  run.at(shown, [&] {
    const std::vector<Tile> set =
        terrain_set(grass(), stone(), TerrainSet::Corner, noise_mask(77), std::nullopt);
    const std::vector<int> places = corner_map(kMapColumns, kMapRows, 77);
    // The caption stands on the prompt line, so its rows are left out here and checked as text on
    // the next line.
    EXPECT_TRUE(shows_map(run.screen, set, places, false));
    EXPECT_TRUE(shows_text(run.screen, std::string("Map of slots 7 and 3, seed 77"), 100, 445));
    int of_stone = 0;
    // Place 15 must be used at least once but not in all 16 * 12 = 192 cells, so a map of one
    // terrain alone fails.
    for (const int p : places) of_stone += p == 15;
    EXPECT_GT(of_stone, 0) << "patches of both terrains";
    EXPECT_LT(of_stone, kMapColumns * kMapRows);
    // An earlier failure of this test also counts, so the picture may be written although the map
    // itself matched.
    if (HasFailure()) write_screenshot_png(run.screen, "map_view_failure.png");
  });
  run.at(back, [&] {
    EXPECT_EQ(pixels_of(run.screen), screen_before) << "the editor exactly as it was";
    EXPECT_EQ(run.editor.history.bytes(), steps_before) << "no undo step";
  });
  run.run(s);
}

TEST(MapView, TheCurrentSlotsOwnNumberShowsTheTileAloneAndAClickPaintsNothing) {
  StoreRun run;
  run.start_with(grass());
  Script s;
  s.idle(2);
  s.press('T').press('7');
  const int shown = next_pass(s);
  s.idle(2).click(200, 200);
  const int back = next_pass(s);
  s.idle(2);
  run.at(shown, [&] {
    // With a single tile every place is 0, and the rows of the prompt line must show the map as
    // well.
    EXPECT_TRUE(shows_map(run.screen, {grass()}, std::vector<int>(kMapColumns * kMapRows, 0)));
  });
  // The grid is looked at one pass after the map closes, which is why two idle passes follow the
  // click.
  run.at(back + 1, [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(grid_shows(run.screen, grass())) << "the click painted nothing";
  });
  run.run(s);
}

TEST(MapView, AnyOtherKeyAtThePromptGoesBackAndEmptySlotsAreColourZero) {
  StoreRun run;
  run.start_with(grass());
  run.at(0, [&] { run.editor.map_seed = 3; });
  Script s;
  s.idle(2);
  const int before = next_pass(s);
  // 27 is Escape, which here stands for a key that names no slot.
  s.press('T').press(27);
  const int cancelled = next_pass(s);
  s.press('T').press('5');
  const int shown = next_pass(s);
  s.idle(1);
  ScreenPixels screen_before{};
  run.at(before, [&] { screen_before = pixels_of(run.screen); });
  run.at(cancelled, [&] { EXPECT_EQ(pixels_of(run.screen), screen_before); });
  run.at(shown, [&] {
    // Nothing was put in slot 5, so a default Tile takes the second terrain's part.
    const std::vector<Tile> set =
        terrain_set(grass(), Tile{}, TerrainSet::Corner, noise_mask(3), std::nullopt);
    EXPECT_TRUE(shows_map(run.screen, set, corner_map(kMapColumns, kMapRows, 3), false));
  });
  run.run(s);
}

TEST(MapView, ColoursCycleInTheMap) {
  StoreRun run;
  run.start_with(grass());
  Script s;
  s.idle(2).press('P').press('<');
  for (int k = 0; k < 15; ++k) s.press('<');  // the fastest pace
  s.press('T').press('7');
  const int shown = next_pass(s);
  s.idle(3);
  const int later = next_pass(s);
  s.press('Q').idle(1);
  Palette at_shown{};
  run.at(shown, [&] { at_shown = run.editor.palette; });
  // The palettes are compared while the map is still up, since Q is pressed only after this pass.
  run.at(later, [&] { EXPECT_NE(run.editor.palette, at_shown); });
  run.run(s);
}

TEST(MapView, TInMoxsoloRepeatsItsTile) {
  SoloRun run;
  const Tile t = sample_picture();
  Script s;
  s.idle(2);
  s.press('T');
  const int shown = next_pass(s);
  s.idle(1).press('Q');
  const int back = next_pass(s);
  s.idle(1);
  ScreenPixels screen_before{};
  // One callback serves the whole run here, so each step picks its pass by number.
  run.backend.on_pass = [&](int pass) {
    if (pass == 0) {
      PointerHidden hidden(run.editor);
      put_tile_area(run.editor, t);
      run.edition.tile_area_changed(run.editor);
    }
    // The screen is kept after pass 0 has put the tile in and before T takes effect; any earlier
    // and it would lack the tile.
    if (pass == 1) screen_before = pixels_of(run.screen);
    if (pass == shown) {
      EXPECT_TRUE(shows_map(run.screen, {t}, std::vector<int>(kMapColumns * kMapRows, 0)));
    }
    if (pass == back) {
      EXPECT_EQ(pixels_of(run.screen), screen_before);
    }
  };
  run.run(s);
}

}  // namespace
}  // namespace mox::test
