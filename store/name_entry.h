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

// Handles a key (already in upper case) that edits the name: a name
// character is added (a ninth beeps), Backspace or Left takes the last one
// away. Returns false, doing nothing, for every other key.
bool edit_name(Editor& e, NameEntry& entry, int key);

// The dialogs' recovery from a failed file operation: the name is
// forgotten, so that the restarted dialog opens with none, the prompt line
// is wiped with `blanks` blanks and the name field shows the tile's name.
// A failed load into the tile area leaves the tile there with its name.
void forget_names(Editor& e, int blanks, bool keep_tile_name = false);

}  // namespace mox
