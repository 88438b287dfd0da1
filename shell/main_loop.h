#pragma once

namespace mox {

struct Editor;

// Runs until Esc. Each pass reads the mouse and the keyboard without
// waiting, ticks the cycling clock, runs at most one key command and moves
// the pointer when the mouse changed.
void run_main_loop(Editor& e);

}  // namespace mox
