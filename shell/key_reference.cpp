#include "shell/key_reference.h"

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/text.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"
#include "shell/key_table.h"

namespace mox {

namespace {

// The reference's layout: a frame round the screen, the title, the lines
// in two columns, and how to close it at the foot.
constexpr int kFrameInset = 4;
constexpr int kTextX = 24;
constexpr int kTitleY = 12;
constexpr int kKeysColumn = 21;
constexpr int kFootY = 458;
constexpr int kCharWidth = 8;

}  // namespace

int key_reference_line_y(int line, int lines) {
  // A blank pixel row between lines while they fit; a longer list closes up
  // to the font's own height.
  const int room = kFootY - kReferenceFirstLineY - kReferenceLineHeight;
  const int step = lines > 1 && (lines - 1) * (kReferenceLineHeight + 1) > room
                       ? kReferenceLineHeight
                       : kReferenceLineHeight + 1;
  return kReferenceFirstLineY + step * line;
}

int key_reference_foot_y() {
  return kFootY;
}

std::vector<KeyHelp> key_reference(const Edition& edition) {
  std::vector<KeyHelp> lines;
  for (const KeyRow* row : key_table(edition)) {
    if (row->keys != nullptr) lines.push_back({row->keys, row->does});
  }
  return lines;
}

std::string key_reference_text(const Edition& edition) {
  std::string text = "Keys and mouse:\n";
  for (const KeyHelp& line : key_reference(edition)) {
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
  draw_status(e, std::string(e.edition.program_name()) + " keys and mouse", kTextX, kTitleY);
  const std::vector<KeyHelp> lines = key_reference(e.edition);
  const int count = static_cast<int>(lines.size());
  for (int n = 0; n < count; ++n) {
    const int y = key_reference_line_y(n, count);
    draw_status(e, lines[n].keys, kTextX, y);
    draw_status(e, lines[n].does, kTextX + kCharWidth * (kKeysColumn + 1), y);
  }
  draw_status(e, "Any key or click returns to the picture", kTextX, kFootY);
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
  e.mouse_now = e.backend.mouse_status();
}

}  // namespace mox
