// The page asks the editor to end in order (another tab takes the directory
// over, the page is closed): as the window's close button does.
#include <SDL.h>
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void mox_web_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}
