#pragma once

#include <string>
#include <vector>

#include "model/key_row.h"
#include "platform/geometry.h"

namespace mox {

struct Editor;

enum class ShiftDirection { Up, Down, Left, Right };

// What a load does with the tile it reads (its LoadMode): L puts it into the
// tile area, Alt+L only shows it in the enlarged preview.
enum class LoadTarget { TileArea = 0, Preview = 1 };

// What one program does differently from the other. The shared operations
// call these hooks; each program supplies one implementation.
class Edition {
 public:
  virtual ~Edition() = default;

  // Top-left screen pixel of the tile being edited.
  virtual Point tile_origin(const Editor& e) const = 0;

  // Start-up: the start palette number on the command line was rejected.
  virtual void palette_number_rejected(Editor& e) = 0;
  // Start-up: the slots, their frames, the grid frame and the name field.
  virtual void set_up_tile_screen(Editor& e) = 0;

  // The tile pixel (i, j) was painted in `colour`.
  virtual void plot_tile_pixel(Editor& e, int i, int j, int colour) = 0;
  // The tile area was changed as a whole and copies of it must follow.
  virtual void tile_area_changed(Editor& e) = 0;

  // The name that belongs to the tile being edited, shown in the name field
  // after slot changes, saves and loads.
  virtual std::string tile_name(const Editor& e) const = 0;
  virtual void set_tile_name(Editor& e, const std::string& name) = 0;

  // The fill draws the grid frame again first in the nine-slot editor.
  virtual bool fill_redraws_frame() const = 0;

  // The load command: the question about a GIF picture, or none.
  virtual void load_command(Editor& e, LoadTarget load_mode) = 0;

  // One step of the shift mode.
  virtual void shift_step(Editor& e, ShiftDirection direction) = 0;

  // The program's name, for the window title and the key reference.
  virtual const char* program_name() const = 0;
  // The program's bit in the key table's rows.
  virtual Programs program() const = 0;
  // The slots whose pictures the program keeps, the current one included.
  virtual std::vector<int> slot_numbers(const Editor& e) const = 0;
  // The name kept with slot k's picture, as undo puts it back.
  virtual std::string& slot_name(Editor& e, int k) = 0;
  // Slot pictures were put back by undo or redo: show them again. The
  // current one is already on the screen.
  virtual void slots_changed(Editor& e) = 0;
  // The key table's rows whose handlers only this program has; they come
  // before the shared rows (shell/key_table.h).
  virtual const std::vector<KeyRow>& own_key_rows() const = 0;
};

}  // namespace mox
