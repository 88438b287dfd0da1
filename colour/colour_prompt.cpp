#include "colour/colour_prompt.h"

#include <string>
#include <string_view>

#include "canvas/text.h"
#include "colour/colour_value.h"
#include "colour/current_colour.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"

namespace mox {

namespace {

// The prompts fill the line up to where the typed value is echoed, so each
// covers the one before it.
constexpr std::string_view kAsk = "New Color (R G B or #RRGGBB) -> ";
constexpr std::string_view kOutOfRange = "Out of range: 0 to 63 each   -> ";
constexpr std::string_view kNotAColour = "Three numbers or #RRGGBB     -> ";
constexpr size_t kMaxLength = 10;
// The prompt and the longest value with a blank after it.
constexpr int kBlanks = 44;

bool is_value_character(int k) {
  return (k >= '0' && k <= '9') || (k >= 'A' && k <= 'F') || k == ' ' || k == ',' || k == '#';
}

void draw_value(Editor& e, const std::string& text) {
  // The blank after it wipes a character just taken away.
  draw_status(e, text + " ", screen_map::kNameEcho.x, screen_map::kNameEcho.y);
}

void ask(Editor& e, std::string_view prompt, std::string& text) {
  wipe_prompt(e, kBlanks);
  draw_prompt(e, prompt);
  text.clear();
}

}  // namespace

void colour_value_prompt(Editor& e) {
  std::string text;
  ask(e, kAsk, text);
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == key::kNone) continue;
    if (k == key::kEsc) break;
    if (k == key::kEnter) {
      if (text.empty()) break;
      const ColourValue v = parse_colour_value(text);
      if (v.result == ColourValue::Result::Ok) {
        set_current_rgb(e, v.rgb[0], v.rgb[1], v.rgb[2]);
        break;
      }
      e.backend.beep();
      ask(e, v.result == ColourValue::Result::OutOfRange ? kOutOfRange : kNotAColour, text);
      continue;
    }
    if (k == key::kBackspace || k == key::kLeft) {
      if (!text.empty()) text.pop_back();
      draw_value(e, text);
      continue;
    }
    if (is_value_character(k) && text.size() < kMaxLength) {
      text += static_cast<char>(k);
      draw_value(e, text);
      continue;
    }
    e.backend.beep();
  }
  wipe_prompt(e, kBlanks);
}

}  // namespace mox
