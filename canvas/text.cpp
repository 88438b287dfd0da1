/*
 * Puts the status texts on the screen through draw_status, in the interface colour on colour 0.
 * Text replaces what was there, so blanks serve as the eraser, both for wiping the prompt and for
 * padding fields.
 */
#include "canvas/text.h"

#include <cstdlib>

#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

// The sign's place is kept for positive numbers too: 7 gives " 7" and -7 gives "-7".
std::string status_number(int value) {
  std::string digits = std::to_string(std::abs(value));
  return (value < 0 ? "-" : " ") + digits;
}

void draw_status(Editor& e, std::string_view text, int x, int y) {
  e.screen.draw_text(kModeReplace, e.InterfaceColour, 0, text, x, y);
}

void draw_prompt(Editor& e, std::string_view text) {
  draw_status(e, text, screen_map::kPrompt.x, screen_map::kPrompt.y);
}

void wipe_prompt(Editor& e, int blanks) {
  draw_status(e, std::string(static_cast<size_t>(blanks), ' '), screen_map::kPrompt.x,
              screen_map::kPrompt.y);
}

// The trailing blanks cover the tail of a previous name up to eight characters longer.
void draw_name_field(Editor& e, const std::string& name) {
  draw_status(e, "Filename = " + name + "        ", screen_map::kNameField.x,
              screen_map::kNameField.y);
}

void draw_cell_readout(Editor& e) {
  // Shown counting from 1: CellX 31 gives 30 / 10 + 1 = 4. Two blanks follow, enough when " 40 40"
  // shrinks to " 1 1".
  std::string text = status_number((e.CellX - 1) / screen_map::kCellSize + 1) +
                     status_number((e.CellY - 1) / screen_map::kCellSize + 1);
  draw_status(e, text + "  ", screen_map::kCellReadout.x, screen_map::kCellReadout.y);
}

}  // namespace mox
