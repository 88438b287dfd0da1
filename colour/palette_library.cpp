#include "colour/palette_library.h"

#include "canvas/text.h"
#include "colour/current_colour.h"
#include "colour/message_line.h"
#include "formats/palette_library.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

namespace {

// The display keeps six bits of each byte it is given.
bool changed_here(const Editor& e) {
  for (size_t i = 0; i < e.palette.size(); ++i) {
    if (e.palette[i] != (e.palette_on_file[i] & 0x3F)) return true;
  }
  return false;
}

void draw_palette_label(Editor& e) {
  draw_status(e, "Palette#" + status_number(e.PaletteNumber) + " ", screen_map::kPaletteNumber.x,
              screen_map::kPaletteNumber.y);
}

// Palette n comes on display; one that cannot be read leaves the palette
// on display as it was, with its number.
void show_palette_number(Editor& e, int n) {
  const int left = e.PaletteNumber;
  e.PaletteNumber = n;
  try {
    load_palette(e);
  } catch (const FileError&) {
    e.PaletteNumber = left;
    throw;
  }
}

}  // namespace

bool palette_changed_since_stored(const Editor& e) {
  return changed_here(e);
}

void select_palette(Editor& e, int n) {
  if (!save_palette_or_say_why_not(e)) return;
  try {
    show_palette_number(e, n);
  } catch (const FileError&) {
    show_until_key(e, "palettes.dat cannot be read");
  }
}

bool palette_library_missing(Editor& e) {
  return !e.files.opens_for_reading(kPaletteLibraryFile);
}

void save_palette(Editor& e) {
  e.screen.palette_get(e.palette, 0, 255);
  if (!changed_here(e)) {
    e.palette_not_stored = false;
    return;
  }
  // Until the record is written the colours are unsaved work.
  e.palette_not_stored = true;
  Palette on_file{};
  read_palette_record(e.files, e.PaletteNumber, on_file);
  // Both changed it: this editor's colours win, and the other program's
  // are kept as a version first.
  if (on_file != e.palette_on_file) keep_palette_version(e.files, e.PaletteNumber, on_file);
  write_palette_record(e.files, e.PaletteNumber, e.palette);
  e.palette_on_file = e.palette;
  e.palette_not_stored = false;
}

void load_palette(Editor& e) {
  Palette record{};
  read_palette_record(e.files, e.PaletteNumber, record);
  e.palette = e.palette_on_file = record;
  e.screen.palette_set(e.palette, 0, 255);
  // Steps of the palette left behind cannot be undone on this one.
  e.history.end_colours();
  take_current_components(e);
  draw_palette_label(e);
  show_rgb(e);
}

bool save_palette_or_say_why_not(Editor& e) {
  try {
    save_palette(e);
    return true;
  } catch (const FileError&) {
    show_until_key(e, "Palette" + status_number(e.PaletteNumber) + " not stored in palettes.dat");
    return false;
  }
}

void next_palette(Editor& e) {
  if (e.PaletteNumber < Editor::MaxPaletteNumber) select_palette(e, e.PaletteNumber + 1);
}

void previous_palette(Editor& e) {
  if (e.PaletteNumber > Editor::MinPaletteNumber) select_palette(e, e.PaletteNumber - 1);
}

}  // namespace mox
