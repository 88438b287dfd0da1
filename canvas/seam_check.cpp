#include "canvas/seam_check.h"

#include <cstdio>
#include <string>

#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "tile/seams.h"

namespace mox {

namespace {

// A score in four characters: 1.04, 12.3, 99+.
std::string score_text(double score) {
  // The limits sit where rounding would add a character: 9.995 could print as 10.00, so it gets
  // one decimal, and 99.95 could print as 100.0, so it becomes 99+.
  char text[16];
  if (score < 9.995) {
    std::snprintf(text, sizeof text, "%.2f", score);
  } else if (score < 99.95) {
    std::snprintf(text, sizeof text, "%.1f", score);
  } else {
    return "99+";
  }
  return text;
}

Point cell_corner(int cell) {
  return {screen_map::kGridCells.x1 + (cell % kSeamSide) * screen_map::kCellSize,
          screen_map::kGridCells.y1 + (cell / kSeamSide) * screen_map::kCellSize};
}

void frame_cell(Editor& e, int cell, int colour) {
  const Point p = cell_corner(cell);
  e.screen.draw_box(kModeReplace, colour, p.x, p.y, p.x + screen_map::kCellSize - 1,
                    p.y + screen_map::kCellSize - 1);
}

// The palette's colour farthest from `colour`, so that a mark shows on any
// cell; the lowest index among equals.
int farthest_colour(const LabColours& colours, int colour) {
  int best = 0;
  float best_distance = -1;
  for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
    const float d = colour_difference(colours[colour], colours[k]);
    if (d > best_distance) {
      best = k;
      best_distance = d;
    }
  }
  return best;
}

// The cells on both sides of each marked pixel of the boundary that stands
// out most, wherever it lies in the tile.
void mark_boundary(std::array<bool, kSeamSide * kSeamSide>& cells, const SeamFigure& f,
                   SeamEdge edge) {
  const int next = (f.boundary + 1) % kSeamSide;
  for (int k = 0; k < kSeamSide; ++k) {
    if (!f.marked[k]) continue;
    if (edge == SeamEdge::Across) {
      cells[k * kSeamSide + f.boundary] = cells[k * kSeamSide + next] = true;
    } else {
      cells[f.boundary * kSeamSide + k] = cells[next * kSeamSide + k] = true;
    }
  }
}

// Slot k's neighbours in the keypad's three by three block, with the edge
// each shares: the neighbour's right against k's left, and so on.
struct Neighbour {
  int slot;
  bool first;  // the neighbour is the first tile of the pair (left or above)
  SeamEdge edge;
};
// For k = 5 the column and row are both 1, giving 4, 6, 8 and 2; for the corner k = 7 only 8 and 4
// remain. Slots the edition lacks are not filtered out here.
std::vector<Neighbour> neighbours(int k) {
  const int column = (k - 1) % 3;
  const int row = 2 - (k - 1) / 3;  // 7 8 9 on top
  std::vector<Neighbour> out;
  if (column > 0) out.push_back({k - 1, true, SeamEdge::Across});
  if (column < 2) out.push_back({k + 1, false, SeamEdge::Across});
  if (row > 0) out.push_back({k + 3, true, SeamEdge::Down});
  if (row < 2) out.push_back({k - 3, false, SeamEdge::Down});
  return out;
}

bool holds_slot(const Editor& e, int k) {
  for (const int s : e.edition.slot_numbers(e)) {
    if (s == k) return true;
  }
  return false;
}

}  // namespace

void seam_check(Editor& e) {
  end_seam_check(e);
  PointerHidden hidden(e);
  const LabColours colours = lab_colours(e.palette);
  const Tile tile = slot_picture(e, e.CurrentSlot);
  const SeamProfile profile = seam_profile(tile, colours);
  const SeamFigure across = seam_figure(profile, profile, SeamEdge::Across);
  const SeamFigure down = seam_figure(profile, profile, SeamEdge::Down);

  std::array<bool, kSeamSide * kSeamSide> marked{};
  mark_boundary(marked, across, SeamEdge::Across);
  mark_boundary(marked, down, SeamEdge::Down);
  for (int cell = 0; cell < kSeamSide * kSeamSide; ++cell) {
    if (!marked[cell]) continue;
    frame_cell(e, cell, farthest_colour(colours, tile.indexes[static_cast<size_t>(cell)]));
    e.seam_marks.push_back(cell);
  }

  std::string text = "Seams across ";
  text.append(score_text(across.score)).append(" down ").append(score_text(down.score));
  if (e.edition.slot_numbers(e).size() > 1) {
    for (const Neighbour& n : neighbours(e.CurrentSlot)) {
      if (!holds_slot(e, n.slot)) continue;
      const Tile other = slot_picture(e, n.slot);
      if (other == Tile{}) continue;  // an empty slot
      const SeamProfile p = seam_profile(other, colours);
      const SeamFigure f =
          n.first ? seam_figure(p, profile, n.edge) : seam_figure(profile, p, n.edge);
      // Appended piece by piece: GCC 12 warns wrongly about " " + a string.
      text.append(" ").append(std::to_string(n.slot)).append(":").append(score_text(f.score));
    }
  }
  draw_prompt(e, text);
  e.seam_prompt_length = static_cast<int>(text.size());
}

void end_seam_check(Editor& e) {
  if (e.seam_marks.empty() && e.seam_prompt_length == 0) return;
  PointerHidden hidden(e);
  // A grid cell is all one colour, and the frame leaves its middle as it was.
  for (const int cell : e.seam_marks) {
    const Point p = cell_corner(cell);
    frame_cell(
        e, cell,
        e.screen.get_point(p.x + screen_map::kCellSize / 2, p.y + screen_map::kCellSize / 2));
  }
  e.seam_marks.clear();
  if (e.seam_prompt_length > 0) wipe_prompt(e, e.seam_prompt_length);
  e.seam_prompt_length = 0;
}

}  // namespace mox
