#pragma once

#include <string>

namespace mox {

struct Editor;

// The view-only load (Alt+L) shows a tile three times enlarged in the area
// (410, 280)-(529, 399) beside the grid and leaves the tile being edited,
// the grid, the palette and the names alone.

// Wipes the preview area and the name below it to colour 0.
void clear_enlarged_preview(Editor& e);

// CurrentFileName's tile, drawn at (490, 360) and enlarged into the cleared
// preview area, with the name below it at (440, 400); then CurrentFileName goes back to
// `name_on_entry`.
void show_enlarged_preview(Editor& e, const std::string& name_on_entry);

}  // namespace mox
