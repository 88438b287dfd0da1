#include "colour/palette_library.h"

#include "canvas/text.h"
#include "colour/current_colour.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

namespace {

const char* const kLibraryName = "palettes.dat";
constexpr size_t kPaletteBytes = 768;

}  // namespace

bool palette_library_missing(Editor& e) {
  return !e.files.opens_for_reading(kLibraryName);
}

void save_palette(Editor& e) {
  RecordFile library(e.files, kLibraryName, kPaletteBytes);
  e.screen.palette_get(e.palette, 0, 255);
  library.write(e.PaletteNumber, e.palette);
}

void load_palette(Editor& e) {
  {
    RecordFile library(e.files, kLibraryName, kPaletteBytes);
    library.read(e.PaletteNumber, e.palette);
  }
  e.screen.palette_set(e.palette, 0, 255);
  // Steps of the palette left behind cannot be undone on this one.
  e.history.end_colours();
  const int c = e.CurrentColour.index;
  e.CurrentColour.red = e.palette[3 * c];
  e.CurrentColour.green = e.palette[3 * c + 1];
  e.CurrentColour.blue = e.palette[3 * c + 2];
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

void draw_palette_label(Editor& e) {
  draw_status(e, "Palette#" + status_number(e.PaletteNumber) + " ", screen_map::kPaletteNumber.x,
              screen_map::kPaletteNumber.y);
}

}  // namespace mox
