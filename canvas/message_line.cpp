/*
 * Holds a message on the prompt line until a key arrives, ticking colour cycling on each pass.
 */
#include "canvas/message_line.h"

#include <algorithm>
#include <string>

#include "canvas/pointer.h"
#include "canvas/text.h"
#include "colour/cycling.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

void show_until_key(Editor& e, std::string_view line) {
  PointerHidden hidden(e);
  std::string text(line);
  text += " - press a key";
  draw_prompt(e, text);
  while (e.backend.read_key() == key::kNone) cycle_tick(e);
  // The pass that read the key skipped the loop's tick.
  cycle_tick(e);
  // Text longer than kPromptBlanks would otherwise leave its tail.
  wipe_prompt(e, std::max(screen_map::kPromptBlanks, static_cast<int>(text.size())));
}

}  // namespace mox
