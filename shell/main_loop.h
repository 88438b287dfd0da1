#pragma once

namespace mox {

struct Editor;

// Runs until Esc. Each pass reads the mouse and the keyboard without
// waiting, ticks the cycling clock, runs at most one key command and moves
// the pointer when the mouse changed.
void run_main_loop(Editor& e);

// One pass; returns false when Esc asks to leave.
bool main_loop_pass(Editor& e);

// The key table; returns false for Esc.
bool dispatch_key(Editor& e, int key);

// The window title: the program and the tile's name once it has one.
void update_window_title(Editor& e);

// The mouse part of a pass: pointer, drag limit, confinement, painting.
void update_pointer(Editor& e);

}  // namespace mox
