// The browser edition's wait: the page's event loop runs while the editor
// waits, and any input the page receives ends the wait. The input the page
// hands the editor besides SDL's own events comes in here too: every editor
// links this file, which keeps the two calls exported.
#include <SDL.h>
#include <emscripten.h>

#include "platform/host.h"
#include "platform/web/page.h"

namespace mox {

// Nothing to keep: the page knows the canvas.
struct EventWait::State {};

EventWait::EventWait() = default;

EventWait::~EventWait() = default;

void EventWait::attach(SDL_Window*) {
  mox_page_graphics(1);
}

void EventWait::detach() {
  mox_page_graphics(0);
}

bool EventWait::wait(int timeout_ms, uint64_t) {
  // SDL's handlers run inside the page's event loop: events may be waiting.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  return mox_page_wait(timeout_ms) == kMoxInputCame;
}

}  // namespace mox

extern "C" {

EMSCRIPTEN_KEEPALIVE void mox_web_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

// A key of the page's key bar, pressed and let go: an SDL key code with
// its modifiers, as the keyboard sends it.
EMSCRIPTEN_KEEPALIVE void mox_web_key(int sym, int mod) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = static_cast<Uint16>(mod);
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

EMSCRIPTEN_KEEPALIVE void mox_web_text(int character) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.text[0] = static_cast<char>(character);
  event.text.text[1] = '\0';
  SDL_PushEvent(&event);
}
}
