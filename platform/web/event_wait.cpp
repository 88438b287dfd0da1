// The browser edition's wait: the page's event loop runs while the editor
// waits, and any input the page receives ends the wait.
#include "platform/sdl/event_wait.h"

#include "platform/web/page.h"

namespace mox::sdl {

void EventWait::attach(SDL_Window*) {
  mox_page_graphics(1);
}

void EventWait::detach() {
  mox_page_graphics(0);
}

bool EventWait::wait(int timeout_ms, uint64_t) {
  // SDL's handlers run inside the page's event loop: events may be waiting.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  return mox_page_wait(timeout_ms) == 1;
}

}  // namespace mox::sdl
