#pragma once

#include <vector>

namespace mox {

struct Editor;

// The programs a key table row belongs to, as bits to combine.
enum Programs : unsigned { kMoxedit = 1, kMoxsolo = 2, kBothPrograms = kMoxedit | kMoxsolo };

// What a key does, given the key as read (letters in upper case).
using KeyHandler = void (*)(Editor& e, int key);
// The handler of the row that ends the editor (Esc).
inline constexpr KeyHandler kLeaveEditor = nullptr;

// How the main loop records what a key changed for undo.
enum class Recording {
  Step,              // the pictures, names and palette it changed are one step
  StepWithoutNames,  // the same, but a name changed alone is none (the save dialog)
  None,              // nothing it does is a step (undo, redo, the key reference)
};

// One row of a key table: the key codes it takes, the programs it belongs
// to, its line in the key reference (on the screen, in --help, in the README
// and the manual pages) and its handler. A row without codes (a mouse
// button) is only listed; a row without keys text is only run.
struct KeyRow {
  unsigned programs;
  std::vector<int> codes;
  const char* keys;
  const char* does;
  KeyHandler run;
  Recording recording = Recording::Step;
};

}  // namespace mox
