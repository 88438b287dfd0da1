#pragma once

#include <functional>

namespace mox {

struct Editor;

// The main loop's side of the history. What a key command changed becomes
// one step: the pictures and names of slots, or the entries of the palette
// on display. A painting stroke becomes one step from the press of the left
// button to its release.

// Runs a key command and records what it changed. `names_count` is false
// for a command whose change of a name alone is no step (the save dialog
// names the tile it saved).
void run_recorded(Editor& e, int key, bool names_count, const std::function<void()>& command);

// The stroke begins at the first pass with the left button held and ends
// at the first pass without it, or when a key comes between.
void begin_stroke(Editor& e);
void end_stroke(Editor& e);

// Ctrl+Z and Ctrl+Y: the newer of the current slot's last tile step and the
// palette's last colour step goes back; redo brings back what was undone
// last. Nothing to do: a beep. Both run with the pointer hidden.
void undo_command(Editor& e);
void redo_command(Editor& e);

}  // namespace mox
