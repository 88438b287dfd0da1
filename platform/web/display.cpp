// The page always has a pointer (a mouse, a touchpad, a pen) over its canvas.
#include "platform/sdl/display.h"

namespace mox::sdl {

bool display_reachable() {
  return true;
}

}  // namespace mox::sdl
