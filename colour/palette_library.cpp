#include "colour/palette_library.h"

#include "canvas/text.h"
#include "colour/current_colour.h"
#include "formats/palette_library.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

namespace {

void draw_palette_label(Editor& e) {
  draw_status(e, "Palette#" + status_number(e.PaletteNumber) + " ", screen_map::kPaletteNumber.x,
              screen_map::kPaletteNumber.y);
}

}  // namespace

bool palette_library_missing(Editor& e) {
  return !e.files.opens_for_reading(kPaletteLibraryFile);
}

void save_palette(Editor& e) {
  e.screen.palette_get(e.palette, 0, 255);
  write_palette_record(e.files, e.PaletteNumber, e.palette);
}

void load_palette(Editor& e) {
  read_palette_record(e.files, e.PaletteNumber, e.palette);
  e.screen.palette_set(e.palette, 0, 255);
  // Steps of the palette left behind cannot be undone on this one.
  e.history.end_colours();
  take_current_components(e);
  draw_palette_label(e);
  show_rgb(e);
}

void select_palette(Editor& e, int n) {
  save_palette(e);
  e.PaletteNumber = n;
  load_palette(e);
}

void next_palette(Editor& e) {
  if (e.PaletteNumber < Editor::MaxPaletteNumber) select_palette(e, e.PaletteNumber + 1);
}

void previous_palette(Editor& e) {
  if (e.PaletteNumber > Editor::MinPaletteNumber) select_palette(e, e.PaletteNumber - 1);
}

}  // namespace mox
