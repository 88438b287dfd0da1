#pragma once

#include "model/screen_map.h"

namespace mox {

struct Editor;

// The name typed on the prompt line by the save and load dialogs: up to 8
// characters appended to CurrentFileName and echoed from x 360 in steps of
// 9 pixels.
struct NameEntry {
  int count = 0;
  int echo_x = screen_map::kNameEcho.x;
};

// Letters, digits, and the codes 32 to 45 (space to '-'). Neither '.' nor
// '/' is among them, so a typed name never reaches another directory or
// carries a second extension.
bool is_name_character(int key);

// Handles a key (already in upper case) that edits the name: a name
// character is added (a ninth beeps), Backspace or Left takes the last one
// away. Returns false, doing nothing, for every other key.
bool edit_name(Editor& e, NameEntry& entry, int key);

}  // namespace mox
