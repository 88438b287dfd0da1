#pragma once

namespace mox {

struct Editor;

// The palette library "palettes.dat": 768-byte palettes numbered from 1.
// Each operation opens the file, moves one record and closes it again.

// True when "palettes.dat" cannot be opened for reading.
bool palette_library_missing(Editor& e);
// The palette on display into record PaletteNumber, when this editor
// changed its colours since it came on display or was last stored: another
// program's colours are never put back by an editor that only showed them.
// Throws FileError when the library cannot be written.
void save_palette(Editor& e);
// Whether the palette on display differs from its record as this editor
// last read or wrote it: changes that Esc would store, kept meanwhile with
// the unsaved work.
bool palette_changed_since_stored(const Editor& e);
// Record PaletteNumber onto the display, with the labels that show it; the
// record is read from the file each time, so what another program wrote
// there is shown.
void load_palette(Editor& e);
// save_palette, but a library that cannot be written is said on the prompt
// line until a key is pressed, and the palette's changes stay on display
// to be stored later. Returns whether the store went well.
bool save_palette_or_say_why_not(Editor& e);
// Stores the palette left, then shows palette n. A library that cannot be
// written or read is said on the prompt line until a key is pressed, and
// the palette on display stays, with its changes and its number.
void select_palette(Editor& e, int n);
// + and -: at the last or first palette nothing happens; otherwise as
// select_palette.
void next_palette(Editor& e);
void previous_palette(Editor& e);

}  // namespace mox
