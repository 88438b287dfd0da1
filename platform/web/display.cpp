// The page always has a pointer (a mouse, a touchpad, a pen) over its
// canvas, and takes only the rectangles the window code names.
#include <SDL.h>

#include "platform/host.h"
#include "platform/web/page.h"

namespace mox {

namespace {

// The page takes pixels with red, green and blue bytes in that order; any
// other surface goes through SDL's own framebuffer.
SDL_Surface* surface_in_page_order(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XBGR8888) return nullptr;
  return surface;
}

}  // namespace

bool display_reachable() {
  return true;
}

void present_rects(SDL_Window* window, const SDL_Rect* rects, int count) {
  SDL_Surface* surface = surface_in_page_order(window);
  if (surface == nullptr) {
    SDL_UpdateWindowSurfaceRects(window, rects, count);
    return;
  }
  mox_page_present(surface->pixels, surface->pitch, surface->w, surface->h, rects, count);
}

void present_whole(SDL_Window* window) {
  SDL_Surface* surface = surface_in_page_order(window);
  if (surface == nullptr) {
    SDL_UpdateWindowSurface(window);
    return;
  }
  const SDL_Rect all{0, 0, surface->w, surface->h};
  mox_page_present(surface->pixels, surface->pitch, surface->w, surface->h, &all, 1);
}

}  // namespace mox
