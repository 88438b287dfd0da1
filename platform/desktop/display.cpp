#include <SDL.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/host.h"

namespace mox {

// A desktop session names its display in the environment.
bool display_reachable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void present_rects(SDL_Window* window, const SDL_Rect* rects, int count) {
  SDL_UpdateWindowSurfaceRects(window, rects, count);
}

void present_whole(SDL_Window* window) {
  SDL_UpdateWindowSurface(window);
}

}  // namespace mox
