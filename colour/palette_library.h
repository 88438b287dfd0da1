#pragma once

namespace mox {

struct Editor;

// The palette library "palettes.dat": 768-byte palettes numbered from 1.
// Each operation opens the file, moves one record and closes it again.

// True when "palettes.dat" cannot be opened for reading.
bool palette_library_missing(Editor& e);
// The palette on display into record PaletteNumber.
void save_palette(Editor& e);
// Record PaletteNumber onto the display, with the labels that show it.
void load_palette(Editor& e);
void select_palette(Editor& e, int n);
void next_palette(Editor& e);
void previous_palette(Editor& e);

}  // namespace mox
