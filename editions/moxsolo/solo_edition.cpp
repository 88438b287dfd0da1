#include "editions/moxsolo/solo_edition.h"

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "editions/moxsolo/tiled_preview.h"
#include "model/editor.h"
#include "store/load_dialog.h"
#include "transform/shift.h"

namespace mox {

Point SoloEdition::tile_origin(const Editor&) const {
  return {kSoloTileX, kSoloTileY};
}

// A rejected start palette is only heard, never shown.
void SoloEdition::palette_number_rejected(Editor& e) {
  e.backend.beep();
  e.backend.beep();
}

// Nothing frames the preview: after the pointer images are built the whole
// screen, and so the tile in all nine copies, is colour 0.
void SoloEdition::set_up_tile_screen(Editor& e) {
  draw_grid_frame(e);
  draw_name_field(e, e.CurrentFileName);
}

// Painting plots straight into every copy, so the preview never needs a
// refresh while the button is held.
void SoloEdition::plot_tile_pixel(Editor& e, int i, int j, int colour) {
  for (int r = 0; r < kPreviewCopies; ++r) {
    for (int c = 0; c < kPreviewCopies; ++c) {
      e.screen.draw_point(kModeReplace, colour, kSoloTileX + i + kTileSize * c,
                          kSoloTileY + j + kTileSize * r);
    }
  }
}

void SoloEdition::tile_area_changed(Editor& e) {
  refresh_tiled_preview(e);
}

std::string SoloEdition::tile_name(const Editor& e) const {
  return e.CurrentFileName;
}

void SoloEdition::set_tile_name(Editor&, const std::string&) {}

// L goes straight to the load dialog; a failure starts it again the same way.
void SoloEdition::load_command(Editor& e, LoadTarget load_mode) {
  run_load_command(e, load_mode, nullptr);
}

namespace {

// The 40 by 40 window of the preview, one pixel off the centre copy (451,
// 191), that holds the tile already shifted with wrap-around.
Point shift_window(ShiftDirection direction) {
  const int cx = kSoloTileX + kTileSize, cy = kSoloTileY + kTileSize;
  switch (direction) {
    case ShiftDirection::Up:
      return {cx, cy + 1};
    case ShiftDirection::Down:
      return {cx, cy - 1};
    case ShiftDirection::Left:
      return {cx + 1, cy};
    case ShiftDirection::Right:
      return {cx - 1, cy};
  }
  return {cx, cy};
}

}  // namespace

// Relies on the preview repeating the tile when the key is pressed.
void SoloEdition::shift_step(Editor& e, ShiftDirection direction) {
  const Tile shifted = tile_on_screen(e.screen, shift_window(direction));
  blank_slot(e);
  put_tile_area(e, shifted);
  refresh_tiled_preview(e);
}

const char* SoloEdition::program_name() const {
  return "moxsolo";
}

std::vector<int> SoloEdition::slot_numbers(const Editor& e) const {
  return {e.CurrentSlot};
}

// The tile's name is the one the name field shows.
std::string& SoloEdition::slot_name(Editor& e, int) {
  return e.CurrentFileName;
}

// The one tile is always the current one.
void SoloEdition::slots_changed(Editor&) {}

Programs SoloEdition::program() const {
  return kMoxsolo;
}

// There are no slot keys: 8 is the shift key beside * (a shared row), and
// the other digits mean nothing.
const std::vector<KeyRow>& SoloEdition::own_key_rows() const {
  static const std::vector<KeyRow> rows;
  return rows;
}

}  // namespace mox
