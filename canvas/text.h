#pragma once

#include <string>
#include <string_view>

#include "model/screen_map.h"

namespace mox {

struct Editor;

// A number as status texts show it: a blank (a minus for negatives), then
// the decimal digits.
std::string status_number(int value);

// Status text: mode 1, the interface colour on colour 0, opaque.
void draw_status(Editor& e, std::string_view text, int x, int y);

// The prompt line, and its wiping by blanks.
void draw_prompt(Editor& e, std::string_view text);
void wipe_prompt(Editor& e, int blanks = screen_map::kPromptBlanks);

// "Filename = ", the name and eight blanks above the slots.
void draw_name_field(Editor& e, const std::string& name);

// The cell read-out below the grid, from CellX and CellY.
void draw_cell_readout(Editor& e);

}  // namespace mox
