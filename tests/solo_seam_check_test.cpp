// The seam check (E) in moxsolo: the same marks on the grid as in moxedit,
// and on the prompt line the two repeat scores only, as it has no slots.

#include <gtest/gtest.h>

#include "canvas/grid.h"
#include "canvas/tile_area.h"
#include "tests/solo_fixture.h"
#include "tile/seams.h"

namespace mox::test {
namespace {

TEST(SoloSeamCheck, EMarksTheCellsBesideTheBreakAndGivesTheTwoScores) {
  SoloRun run;
  // A ramp that breaks between columns 29 and 30 (in colours 25 to 60,
  // which the test palette shows as greys).
  Tile ramp;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) ramp.at(x, y) = static_cast<uint8_t>(25 + (x + 10) % 40 * 9 / 10);
  }
  Script s;
  s.idle(2);
  park(s);
  s.press('E');
  const int shown = next_pass(s);
  s.idle(1).press('P');
  const int gone = next_pass(s);
  s.idle(1);
  bool framed = false, inside_kept = false, said = false, cleared = false;
  run.backend.on_pass = [&](int pass) {
    if (pass == 0) {
      PointerHidden hidden(run.editor);
      put_tile_area(run.editor, ramp);
      redraw_grid_from_slot(run.editor);
      run.edition.tile_area_changed(run.editor);
    }
    if (pass != shown && pass != gone) return;
    PointerHidden hidden(run.editor);
    const Screen& sc = run.screen;
    // Cell (30, 5): its frame no longer its own colour, its middle kept.
    const int own = ramp.at(30, 5);
    const bool frame = sc.get_point(301, 51) != own && sc.get_point(310, 60) != own;
    if (pass == shown) {
      framed = frame && sc.get_point(291, 51) != ramp.at(29, 5);
      inside_kept = sc.get_point(305, 55) == own && sc.get_point(5, 55) == ramp.at(0, 5) &&
                    sc.get_point(391, 51) == ramp.at(39, 5);
      const LabColours colours = lab_colours(run.editor.palette);
      // The break scores from 10 to 99.9, in one decimal; the rows are alike.
      const double across = wrap_seam(ramp, colours, SeamEdge::Across).score;
      EXPECT_GE(across, 10);
      EXPECT_LT(across, 99.95);
      char text[64];
      std::snprintf(text, sizeof text, "Seams across %.1f down 0.00 ", across);
      said = shows_text(sc, text, screen_map::kPrompt);
    } else {
      cleared = !frame && sc.get_point(301, 51) == own && grid_follows_tile(sc);
    }
  };
  run.run(s);
  EXPECT_TRUE(framed);
  EXPECT_TRUE(inside_kept);
  EXPECT_TRUE(said);
  EXPECT_TRUE(cleared);
}

}  // namespace
}  // namespace mox::test
