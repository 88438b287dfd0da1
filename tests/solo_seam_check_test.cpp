// The seam check (E) in moxsolo: the same marks on the grid as in moxedit,
// and on the prompt line the two wrap scores only, as it has no slots.

#include <gtest/gtest.h>

#include "tests/solo_fixture.h"
#include "tile/seams.h"

namespace mox::test {
namespace {

TEST(SoloSeamCheck, EMarksTheCellsAcrossTheWrapSeamAndGivesTheTwoScores) {
  SoloRun run;
  Script s = pick(40);
  s.append(paint(0, 5));
  park(s);
  s.press('E');
  const int shown = next_pass(s);
  s.idle(1).press('P');
  const int gone = next_pass(s);
  s.idle(1);
  bool framed = false, inside_kept = false, said = false, cleared = false;
  run.backend.on_pass = [&](int pass) {
    if (pass != shown && pass != gone) return;
    PointerHidden hidden(run.editor);
    const Screen& sc = run.screen;
    // Cell (39, 5): its frame flipped by 24 over colour 0.
    const bool frame = sc.get_point(391, 51) == 24 && sc.get_point(400, 60) == 24;
    if (pass == shown) {
      framed = frame;
      inside_kept = sc.get_point(395, 55) == 0 && sc.get_point(5, 55) == 40;
      const LabColours colours = lab_colours(run.editor.palette);
      Tile t;
      t.at(0, 5) = 40;
      char text[64];
      std::snprintf(text, sizeof text, "Seams across %.2f down %.2f ",
                    wrap_seam(t, colours, SeamEdge::Across).score,
                    wrap_seam(t, colours, SeamEdge::Down).score);
      said = shows_text(sc, text, screen_map::kPrompt);
    } else {
      cleared = !frame && sc.get_point(391, 51) == 0;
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
