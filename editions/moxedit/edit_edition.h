#pragma once

#include "model/edition.h"

namespace mox {

// The nine-slot editor: the tile is the current slot, slots are chosen with
// the digit keys, and the load command offers GIF import.
class EditEdition final : public Edition {
 public:
  Point tile_origin(const Editor& e) const override;
  void palette_number_rejected(Editor& e) override;
  void set_up_tile_screen(Editor& e) override;
  void plot_tile_pixel(Editor& e, int i, int j, int colour) override;
  void tile_area_changed(Editor& e) override;
  std::string tile_name(const Editor& e) const override;
  void set_tile_name(Editor& e, const std::string& name) override;
  bool fill_redraws_frame() const override { return true; }
  void load_command(Editor& e, LoadTarget load_mode) override;
  void shift_step(Editor& e, ShiftDirection direction) override;
  const char* program_name() const override;
  Programs program() const override;
  std::vector<int> slot_numbers(const Editor& e) const override;
  std::string& slot_name(Editor& e, int k) override;
  void slots_changed(Editor& e) override;
  const std::vector<KeyRow>& own_key_rows() const override;
};

}  // namespace mox
