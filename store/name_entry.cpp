/*
 * Edits the name typed at a file prompt and resets it after a failed file operation. The save
 * dialog hands edit_name its other keys and beeps on false. CurrentFileName holds the text,
 * NameEntry its length and next echo position.
 */
#include "store/name_entry.h"

#include <string>

#include "canvas/text.h"
#include "formats/tile_file.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

constexpr int kMaxNameLength = 8;
constexpr int kEchoStep = 9;

}  // namespace

bool edit_name(Editor& e, NameEntry& entry, int key) {
  if (is_tile_name_character(key)) {
    if (entry.count == kMaxNameLength) {
      e.backend.beep();
      return true;
    }
    const char c = static_cast<char>(key);
    ++entry.count;
    draw_status(e, std::string(1, c), entry.echo_x, screen_map::kNameEcho.y);
    e.CurrentFileName += c;
    entry.echo_x += kEchoStep;
    return true;
  }
  if (key == key::kBackspace || key == key::kLeft) {
    if (entry.count > 0) {
      --entry.count;
      // echo_x points past the last character, so it steps back before the blank is drawn: after
      // two characters it is 378, and the blank goes to 369.
      entry.echo_x -= kEchoStep;
      if (!e.CurrentFileName.empty()) e.CurrentFileName.pop_back();
      draw_status(e, " ", entry.echo_x, screen_map::kNameEcho.y);
    }
    return true;
  }
  return false;
}

void forget_names(Editor& e, int blanks, bool keep_tile_name) {
  e.CurrentFileName.clear();
  if (!keep_tile_name) e.edition.set_tile_name(e, "");
  wipe_prompt(e, blanks);
  draw_name_field(e, e.edition.tile_name(e));
}

}  // namespace mox
