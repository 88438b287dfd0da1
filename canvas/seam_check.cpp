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

void toggle_cell_mark(Editor& e, int cell) {
  const int x = screen_map::kGridCells.x1 + (cell % kSeamSide) * screen_map::kCellSize;
  const int y = screen_map::kGridCells.y1 + (cell / kSeamSide) * screen_map::kCellSize;
  e.screen.draw_box(kModeXor, e.InterfaceColour, x, y, x + screen_map::kCellSize - 1,
                    y + screen_map::kCellSize - 1);
}

// Slot k's neighbours in the keypad's three by three block, with the edge
// each shares: the neighbour's right against k's left, and so on.
struct Neighbour {
  int slot;
  bool first;  // the neighbour is the first tile of the pair (left or above)
  SeamEdge edge;
};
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
  for (int k = 0; k < kSeamSide; ++k) {
    if (across.marked[k]) marked[k * kSeamSide] = marked[k * kSeamSide + kSeamSide - 1] = true;
    if (down.marked[k]) marked[k] = marked[(kSeamSide - 1) * kSeamSide + k] = true;
  }
  for (int cell = 0; cell < kSeamSide * kSeamSide; ++cell) {
    if (!marked[cell]) continue;
    toggle_cell_mark(e, cell);
    e.SeamMarks.push_back(cell);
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
  e.SeamPromptLength = static_cast<int>(text.size());
}

void end_seam_check(Editor& e) {
  if (e.SeamMarks.empty() && e.SeamPromptLength == 0) return;
  PointerHidden hidden(e);
  for (const int cell : e.SeamMarks) toggle_cell_mark(e, cell);
  e.SeamMarks.clear();
  if (e.SeamPromptLength > 0) wipe_prompt(e, e.SeamPromptLength);
  e.SeamPromptLength = 0;
}

}  // namespace mox
