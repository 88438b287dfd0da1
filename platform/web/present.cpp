// The browser edition sends only the rectangles the window code names to the
// canvas. SDL's own browser framebuffer copies the whole window at every
// update, which while colours cycle kept the page busy a good part of a core;
// the link routes SDL's two update calls here (--wrap, cmake/web.cmake).
#include <SDL.h>

#include "platform/web/page.h"

extern "C" {

int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);
int __real_SDL_UpdateWindowSurface(SDL_Window* window);

// The page takes pixels with red, green and blue bytes in that order.
static SDL_Surface* surface_in_page_order(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_XBGR8888) return nullptr;
  return surface;
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  SDL_Surface* surface = surface_in_page_order(window);
  if (surface == nullptr) return __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
  mox_page_present(surface->pixels, surface->pitch, surface->w, surface->h, rects, count);
  return 0;
}

int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
  SDL_Surface* surface = surface_in_page_order(window);
  if (surface == nullptr) return __real_SDL_UpdateWindowSurface(window);
  const SDL_Rect all{0, 0, surface->w, surface->h};
  mox_page_present(surface->pixels, surface->pitch, surface->w, surface->h, &all, 1);
  return 0;
}
}
