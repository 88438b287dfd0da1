#pragma once

namespace mox {

struct Editor;

// Colour cycling rotates entries 102 to 127 one place every CycleDelay + 1
// passes of the waiting loops that tick it.
void cycle_tick(Editor& e);
void toggle_cycling(Editor& e);
// Lets the backend wait for input without a time bound while cycling is off.
void tell_backend_whether_passes_count(Editor& e);
void cycle_faster(Editor& e);
void cycle_slower(Editor& e);

}  // namespace mox
