#include "shell/key_reference.h"

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/text.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

// The reference's layout: a frame round the screen, the title, the lines
// in two columns, and how to close it at the foot.
constexpr int kFrameInset = 4;
constexpr int kLeft = 24;
constexpr int kTitleY = 16;
constexpr int kFirstLineY = 44;
constexpr int kLineStep = 15;
constexpr int kKeysColumn = 21;
constexpr int kFootY = 452;
constexpr int kCharWidth = 8;

}  // namespace

std::vector<KeyHelp> key_reference(const EditionKeys& own) {
  std::vector<KeyHelp> lines = {
      {"left button", "paint a cell; on the colour strip, pick a colour"},
      {"right button", "pick the colour under the pointer, anywhere"},
  };
  lines.insert(lines.end(), own.slots.begin(), own.slots.end());
  const std::vector<KeyHelp> shared_before_shift = {
      {"F", "fill the area of one colour under the pointer"},
      {"C", "clear the tile"},
      {"M", "mirror the tile left to right"},
      {"R", "turn the tile a quarter clockwise"},
  };
  lines.insert(lines.end(), shared_before_shift.begin(), shared_before_shift.end());
  lines.push_back(own.shift);
  const std::vector<KeyHelp> shared_before_load = {
      {"F1 F2", "red of the current colour down, up"},
      {"F3 F4", "green of the current colour down, up"},
      {"F5 F6", "blue of the current colour down, up"},
      {"+ -", "next, previous palette (the one left is stored)"},
      {"B", "blend: click a first and a last colour"},
      {"P", "colour cycling on or off"},
      {"< > (or , .)", "colour cycling faster, slower"},
      {"S", "save the tile under a name"},
  };
  lines.insert(lines.end(), shared_before_load.begin(), shared_before_load.end());
  lines.push_back(own.load);
  const std::vector<KeyHelp> shared_last = {
      {"Alt+L", "show a catalogued tile enlarged, without loading"},
      {"Ctrl+Z", "undo"},
      {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
      {"H or ?", "this key reference"},
      {"Esc", "leave (the palette on display is stored)"},
  };
  lines.insert(lines.end(), shared_last.begin(), shared_last.end());
  return lines;
}

std::string key_reference_text(const EditionKeys& own) {
  std::string text = "Keys and mouse:\n";
  for (const KeyHelp& line : key_reference(own)) {
    std::string keys = line.keys;
    keys.resize(kKeysColumn, ' ');
    text += "  " + keys + " " + line.does + "\n";
  }
  return text;
}

namespace {

void draw_reference(Editor& e) {
  Screen& s = e.screen;
  s.draw_filled_box(kModeReplace, 0, 0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
  s.draw_box(kModeReplace, e.InterfaceColour, kFrameInset, kFrameInset,
             Screen::kWidth - 1 - kFrameInset, Screen::kHeight - 1 - kFrameInset);
  draw_status(e, std::string(e.edition.program_name()) + " keys and mouse", kLeft, kTitleY);
  int y = kFirstLineY;
  for (const KeyHelp& line : key_reference(e.edition.own_keys())) {
    draw_status(e, line.keys, kLeft, y);
    draw_status(e, line.does, kLeft + kCharWidth * (kKeysColumn + 1), y);
    y += kLineStep;
  }
  draw_status(e, "Any key or click returns to the picture", kLeft, kFootY);
}

}  // namespace

void show_key_reference(Editor& e) {
  // The whole screen as it is, the pointer image included.
  std::vector<uint8_t> saved(4 + static_cast<size_t>(Screen::kWidth) * Screen::kHeight);
  e.screen.block_get(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, saved);
  draw_reference(e);
  // A button already held when the reference opened does not close it.
  int held = e.backend.mouse_status().buttons;
  for (;;) {
    const int buttons = e.backend.mouse_status().buttons;
    const int key = e.backend.read_key();
    if (key != key::kNone) break;
    if ((buttons & ~held) != 0) break;
    held &= buttons;
  }
  e.screen.block_put(kModeReplace, 0, 0, saved);
  // The click that closed it ends here, so it paints and picks nothing.
  while (e.backend.mouse_status().buttons != 0 && e.backend.read_key() != key::kEsc) {
  }
  e.mouse = e.backend.mouse_status();
}

}  // namespace mox
