// The seam check (E) in moxedit: the cells on both sides of the boundary
// that stands out in the tile's repeat, wherever it lies, are framed in the
// palette's colour farthest from each cell's own, the prompt line gives the
// scores, and both are gone at the next key or click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A score in four characters: 1.04, 28.8, 99+.
std::string score(double s) {
  char text[16];
  if (s >= 99.95) return "99+";
  std::snprintf(text, sizeof text, s < 9.995 ? "%.2f" : "%.1f", s);
  return text;
}

// A ramp in the test palette's greys that breaks between columns 19 and 20
// (without colour 24, which the palette shows white).
Tile broken_ramp() {
  Tile t;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int v = 8 + (x + 20) % 40;
      t.at(x, y) = static_cast<uint8_t>(v == 24 ? 25 : v);
    }
  }
  return t;
}

// The palette colour farthest in CIELAB from `colour`, found the slow way.
int farthest_from(const Palette& palette, int colour) {
  const Lab own =
      lab_of_six_bit(palette[3 * colour], palette[3 * colour + 1], palette[3 * colour + 2]);
  int best = 0;
  double best_distance = -1;
  for (int k = 0; k < 256; ++k) {
    const Lab other = lab_of_six_bit(palette[3 * k], palette[3 * k + 1], palette[3 * k + 2]);
    const double d = std::hypot(own.L - other.L, own.a - other.a, own.b - other.b);
    if (d > best_distance + 1e-4) {
      best = k;
      best_distance = d;
    }
  }
  return best;
}

// Whether the whole frame of grid cell (i, j) is in `frame` and its inside
// the tile's colour.
bool cell_framed(const Screen& s, const Tile& t, int i, int j, int frame) {
  const int x = 1 + 10 * i;
  const int y = 1 + 10 * j;
  for (int k = 0; k < 10; ++k) {
    for (const auto& [px, py] : {std::pair{x + k, y}, {x + k, y + 9}, {x, y + k}, {x + 9, y + k}}) {
      if (s.get_point(px, py) != frame) return false;
    }
  }
  return s.get_point(x + 5, y + 5) == t.at(i, j) && s.get_point(x + 1, y + 1) == t.at(i, j);
}

bool cell_plain(const Screen& s, const Tile& t, int i, int j) {
  return cell_framed(s, t, i, j, t.at(i, j));
}

TEST(SeamCheck, EMarksTheBreakWhereverItLiesAndScoresTheRepeatAndTheNeighboursEdges) {
  StoreRun run;
  // Slot 7 (current) a ramp whose break lies inside it; slot 8 to its right
  // a tile cut from a seamless picture.
  const Tile ramp = broken_ramp();
  const Tile right = smooth_tile(4, 2, 1);
  run.start_with(ramp);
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
    const SeamProfile p = seam_profile(ramp, colours);
    across = p.across.repeat;
    down = p.down.repeat;
    const SeamFigure with_right = seam_figure(p, seam_profile(right, colours), SeamEdge::Across);
    text = "Seams across " + score(across.score) + " down " + score(down.score) +
           " 8:" + score(with_right.score);
    EXPECT_GT(across.score, 2.5) << "the break stands out";
    EXPECT_EQ(across.boundary, 19);
    EXPECT_EQ(across.over, 40);
    EXPECT_EQ(down.over, 0) << "the rows are alike";
  });

  const auto check_shown = [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(shows_text(run.screen, text, screen_map::kPrompt));
    for (int y = 0; y < 40; ++y) {
      for (const int x : {19, 20}) {
        EXPECT_TRUE(
            cell_framed(run.screen, ramp, x, y, farthest_from(run.editor.palette, ramp.at(x, y))))
            << "cell " << x << ", " << y;
      }
      for (const int x : {0, 18, 21, 39}) {
        EXPECT_TRUE(cell_plain(run.screen, ramp, x, y)) << "cell " << x << ", " << y;
      }
    }
  };
  const auto check_gone = [&] {
    PointerHidden hidden(run.editor);
    EXPECT_TRUE(grid_shows(run.screen, ramp));
    EXPECT_TRUE(shows_text(run.screen, std::string(text.size(), ' '), screen_map::kPrompt));
  };
  run.at(shown, check_shown);
  run.at(gone, check_gone);
  run.at(again, check_shown);
  run.at(clicked, check_gone);
  run.run(s);
  EXPECT_TRUE(run.editor.seam_marks.empty());
}

TEST(SeamCheck, EachMarkIsInThePalettesColourFarthestFromItsCell) {
  // A ramp of greens that breaks between columns 19 and 20, from dark green
  // cells, on which a frame by exclusive-or with the interface colour came
  // out faint teal.
  StoreRun run;
  Tile t;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) t.at(x, y) = static_cast<uint8_t>(130 + (x + 20) % 40);
  }
  run.start_with(t);
  run.at(0, [&] {
    PointerHidden hidden(run.editor);
    Palette p = run.editor.palette;
    for (int k = 0; k < 40; ++k) {
      p[3 * (130 + k)] = static_cast<uint8_t>(k / 4);
      p[3 * (130 + k) + 1] = static_cast<uint8_t>(6 + k);
      p[3 * (130 + k) + 2] = static_cast<uint8_t>(k / 4);
    }
    run.screen.palette_set(p, 0, 255);
    run.editor.palette = p;
  });
  Script s;
  s.idle(2).press('E');
  const int shown = next_pass(s);
  s.idle(1);
  run.at(shown, [&] {
    PointerHidden hidden(run.editor);
    const Palette& p = run.editor.palette;
    const SeamFigure f = seam_profile(t, lab_colours(p)).across.repeat;
    ASSERT_EQ(f.boundary, 19);
    ASSERT_EQ(f.over, 40);
    const int on_dark_green = farthest_from(p, 130);
    EXPECT_NE(on_dark_green, 130 ^ 24);
    const Lab g = lab_of_six_bit(p[3 * 130], p[3 * 130 + 1], p[3 * 130 + 2]);
    const Lab m =
        lab_of_six_bit(p[3 * on_dark_green], p[3 * on_dark_green + 1], p[3 * on_dark_green + 2]);
    EXPECT_GT(std::hypot(g.L - m.L, g.a - m.a, g.b - m.b), 60) << "far from the dark green";
    for (int y = 0; y < 40; ++y) {
      EXPECT_TRUE(cell_framed(run.screen, t, 20, y, on_dark_green)) << y;
      EXPECT_TRUE(cell_framed(run.screen, t, 19, y, farthest_from(p, 169))) << y;
    }
  });
  run.run(s);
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
