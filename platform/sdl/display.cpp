#include "platform/sdl/display.h"

#include <cstdlib>
#include <initializer_list>

namespace mox::sdl {

// A desktop session names its display in the environment.
bool display_reachable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace mox::sdl
