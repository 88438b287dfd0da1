// The seam check (E) in moxedit: the border cells whose jump across the
// wrap seam stands out are marked by exclusive-or, the prompt line gives the
// scores, and both are gone at the next key or click.

#include <gtest/gtest.h>

#include <cstdio>

#include "canvas/tile_area.h"
#include "tests/seam_fixture.h"
#include "tests/store_test_support.h"
#include "tile/seams.h"

namespace mox::test {
namespace {

// Periodic tiles in the test palette's greys (colour i shows (i + 1) mod
// 64), without colour 24, which it shows white.
Tile smooth_tile(unsigned seed, int across = 1, int i = 0) {
  Tile t = periodic_tile(seed, across, 1, i);
  for (uint8_t& v : t.indexes) v = v == 24 ? 25 : v;
  return t;
}

std::string score(double s) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

// Whether the frame of grid cell (i, j) is the tile's colour flipped by 24
// and its inside the colour itself.
bool cell_marked(const Screen& s, const Tile& t, int i, int j) {
  const int x = 1 + 10 * i;
  const int y = 1 + 10 * j;
  return s.get_point(x, y) == (t.at(i, j) ^ 24) && s.get_point(x + 9, y + 9) == (t.at(i, j) ^ 24) &&
         s.get_point(x + 5, y + 5) == t.at(i, j);
}

TEST(SeamCheck, EMarksTheJumpsAndScoresTheWrapSeamsAndTheNeighboursEdges) {
  StoreRun run;
  // Slot 7 (current) with a black line down its first column; slot 8 to its
  // right cut from the same seamless picture as the unlined tile.
  const Tile line = with_line(smooth_tile(4, 2, 0));
  const Tile right = smooth_tile(4, 2, 1);
  run.start_with(line);
  run.at(0, [&] {
    PointerHidden hidden(run.editor);
    put_slot_picture(run.editor, 8, right);
  });
  Script s;
  s.idle(2).press('E');
  const int shown = next_pass(s);
  s.idle(1).press('P');
  const int gone = next_pass(s);
  s.idle(1).press('E');
  const int again = next_pass(s);
  s.idle(1).move(600, 300).click(600, 300);
  const int clicked = next_pass(s);
  s.idle(1);

  // The figures in the palette on display, as the model gives them.
  SeamFigure across, down;
  std::string text;
  run.at(1, [&] {
    const LabColours colours = lab_colours(run.editor.palette);
    const SeamProfile p = seam_profile(line, colours);
    across = seam_figure(p, p, SeamEdge::Across);
    down = seam_figure(p, p, SeamEdge::Down);
    const SeamFigure with_right = seam_figure(p, seam_profile(right, colours), SeamEdge::Across);
    text = "Seams across " + score(across.score) + " down " + score(down.score) +
           " 8:" + score(with_right.score);
    EXPECT_GT(across.over, 30) << "the line stands out";
    EXPECT_LT(with_right.score, 1.5) << "slot 8 goes on from the tile without its line";
  });

  const auto check_shown = [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(shows_text(run.screen, text, 100, 445));
    for (int y = 0; y < 40; ++y) {
      const bool want =
          across.marked[y] || (y == 0 && down.marked[0]) || (y == 39 && down.marked[0]);
      if (y != 0 && y != 39) {
        EXPECT_EQ(cell_marked(run.screen, line, 0, y), across.marked[y]) << "row " << y;
        EXPECT_EQ(cell_marked(run.screen, line, 39, y), across.marked[y]) << "row " << y;
      } else {
        EXPECT_EQ(cell_marked(run.screen, line, 0, y), want) << "corner row " << y;
      }
    }
    for (int x = 1; x < 39; ++x) {
      EXPECT_EQ(cell_marked(run.screen, line, x, 0), down.marked[x]) << "column " << x;
      EXPECT_FALSE(cell_marked(run.screen, line, x, 20)) << "inside cells are never marked";
    }
  };
  const auto check_gone = [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(grid_shows(run.screen, line));
    EXPECT_TRUE(shows_text(run.screen, std::string(text.size(), ' '), 100, 445));
  };
  run.at(shown, check_shown);
  run.at(gone, check_gone);
  run.at(again, check_shown);
  run.at(clicked, check_gone);
  run.run(s);
  EXPECT_TRUE(run.editor.SeamMarks.empty());
}

TEST(SeamCheck, ASeamlessTileWithEmptyNeighboursShowsOnlyItsWrapScores) {
  StoreRun run;
  const Tile tile = smooth_tile(6);
  run.start_with(tile);
  Script s;
  s.idle(2).press('E');
  const int shown = next_pass(s);
  s.idle(1);
  SeamFigure across, down;
  run.at(shown, [&] {
    const LabColours colours = lab_colours(run.editor.palette);
    across = wrap_seam(tile, colours, SeamEdge::Across);
    down = wrap_seam(tile, colours, SeamEdge::Down);
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(shows_text(
        run.screen, "Seams across " + score(across.score) + " down " + score(down.score) + " ", 100,
        445));
  });
  run.run(s);
  EXPECT_LT(across.score, 1.5);
  EXPECT_LT(down.score, 1.5);
}

}  // namespace
}  // namespace mox::test
