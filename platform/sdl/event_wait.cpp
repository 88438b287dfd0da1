#include "platform/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace mox::sdl {

namespace {
// SDL is let to look for events at least this often.
constexpr uint64_t kLookEveryNs = 100'000'000;
}  // namespace

void EventWait::attach(SDL_Window* window) {
  detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

void EventWait::detach() {
  display_ = nullptr;
  fd_ = -1;
}

bool EventWait::wait(int timeout_ms, uint64_t now_ns) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ != nullptr) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Events that Xlib has already read off the connection (while SDL sent
    // a frame or moved the pointer) no longer make the connection readable.
    if (QLength(static_cast<Display*>(display_)) > 0) return true;
    // A wait without a bound ends on a signal too, which is when SDL raises
    // its own events; a bounded one lets SDL look now and then.
    if (timeout_ms >= 0 && now_ns - last_look_ns_ >= kLookEveryNs) {
      last_look_ns_ = now_ns;
      return true;
    }
    pollfd p{fd_, POLLIN, 0};
    // Readable, an error, or a signal (Ctrl+C): SDL has a look.
    if (poll(&p, 1, timeout_ms) == 0) return false;
    last_look_ns_ = now_ns;
    return true;
  }
#else
  (void)now_ns;
#endif
  return SDL_WaitEventTimeout(nullptr, timeout_ms) == 1;
}

}  // namespace mox::sdl
