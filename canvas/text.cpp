#include "canvas/text.h"

#include <cstdlib>

#include "model/editor.h"

namespace mox {

std::string status_number(int value) {
  std::string digits = std::to_string(std::abs(value));
  return (value < 0 ? "-" : " ") + digits;
}

void draw_status(Editor& e, std::string_view text, int x, int y) {
  e.screen.draw_text(kModeReplace, e.InterfaceColour, 0, text, x, y);
}

void draw_prompt(Editor& e, std::string_view text) {
  draw_status(e, text, kPromptX, kPromptY);
}

void wipe_prompt(Editor& e, int blanks) {
  draw_status(e, std::string(static_cast<size_t>(blanks), ' '), kPromptX, kPromptY);
}

void draw_name_field(Editor& e, const std::string& name) {
  draw_status(e, "Filename = " + name + "        ", 410, 135);
}

void draw_cell_readout(Editor& e) {
  std::string text = status_number((e.CellX - 1) / 10 + 1) + status_number((e.CellY - 1) / 10 + 1);
  draw_status(e, text + "  ", 200, 405);
}

}  // namespace mox
