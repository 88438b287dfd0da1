#include "colour/message_line.h"

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/pointer.h"
#include "canvas/text.h"
#include "colour/cycling.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

constexpr int kCharWidth = 8;
constexpr int kCharHeight = 14;

}  // namespace

void show_until_key(Editor& e, std::string_view line) {
  PointerHidden hidden(e);
  std::string text(line);
  text += " - press a key";
  // What the line covers comes back when it goes: a dialog's prompt stays
  // as the dialog drew it.
  const int x1 = screen_map::kPrompt.x, y1 = screen_map::kPrompt.y;
  const int width = kCharWidth * std::max(screen_map::kPromptBlanks, static_cast<int>(text.size()));
  const int x2 = std::min(x1 + width, Screen::kWidth) - 1, y2 = y1 + kCharHeight - 1;
  std::vector<uint8_t> under(4 + static_cast<size_t>((x2 - x1 + 1) * kCharHeight));
  e.screen.block_get(x1, y1, x2, y2, under);
  wipe_prompt(e);
  draw_prompt(e, text);
  while (e.backend.read_key() == key::kNone) cycle_tick(e);
  cycle_tick(e);
  e.screen.block_put(kModeReplace, x1, y1, under);
}

}  // namespace mox
