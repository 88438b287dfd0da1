#pragma once

#include <string>

namespace mox {

struct Editor;

// The view-only load (Alt+L) shows a tile three times enlarged in the area
// (410, 280)-(529, 399) beside the grid and leaves the tile being edited,
// the grid, the palette and the names alone.

// The tile drawn at (490, 360), enlarged over the preview area.
void draw_preview(Editor& e);

// Wipes the preview area and the name below it to colour 0.
void clear_preview(Editor& e);

// Wipes the preview area and the name below it to colour 0.
void clear_preview(Editor& e);

// CurrentFileName's tile into the cleared preview area, with the name below
// it at (440, 400); then CurrentFileName goes back to `name_on_entry`.
void preview_tile(Editor& e, const std::string& name_on_entry);

}  // namespace mox
