#pragma once

namespace mox::sdl {

// Whether a display is there to put a window on, and with it a pointer:
// what the mouse check answers.
bool display_reachable();

}  // namespace mox::sdl
