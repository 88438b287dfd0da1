#pragma once

namespace mox::sdl {

// SDL talks to the desktop's session bus (screensaver, input methods).
// Where no bus is set up, libdbus would start one itself: it forks and runs
// dbus-launch, which leaves a bus daemon behind after the editor ends. The
// editor starts no other program, so in that case this tells libdbus that
// there is no bus, and SDL goes on without one. A bus the user has set up,
// in the environment or at its usual place, is left as it is.
void keep_session_bus_from_autolaunching();

}  // namespace mox::sdl
