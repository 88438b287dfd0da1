#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include "platform/host.h"

namespace mox {

namespace {
// SDL is let to look for events at least this often.
constexpr uint64_t kLookEveryNs = 100'000'000;
}  // namespace

struct EventWait::State {
  void* display = nullptr;  // the X display when the window is on X11
  int fd = -1;
  uint64_t last_look_ns = 0;
};

EventWait::EventWait() : state_(std::make_unique<State>()) {}

EventWait::~EventWait() = default;

void EventWait::attach(SDL_Window* window) {
  detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    state_->display = info.info.x11.display;
    state_->fd = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

void EventWait::detach() {
  state_->display = nullptr;
  state_->fd = -1;
}

bool EventWait::wait(int timeout_ms, uint64_t now_ns) {
#if defined(SDL_VIDEO_DRIVER_X11)
  State& s = *state_;
  if (s.display != nullptr) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Events that Xlib has already read off the connection (while SDL sent
    // a frame or moved the pointer) no longer make the connection readable.
    if (QLength(static_cast<Display*>(s.display)) > 0) return true;
    // A wait without a bound ends on a signal too, which is when SDL raises
    // its own events; a bounded one lets SDL look now and then.
    if (timeout_ms >= 0 && now_ns - s.last_look_ns >= kLookEveryNs) {
      s.last_look_ns = now_ns;
      return true;
    }
    pollfd p{s.fd, POLLIN, 0};
    // Readable, an error, or a signal (Ctrl+C): SDL has a look.
    if (poll(&p, 1, timeout_ms) == 0) return false;
    s.last_look_ns = now_ns;
    return true;
  }
#else
  (void)now_ns;
#endif
  return SDL_WaitEventTimeout(nullptr, timeout_ms) == 1;
}

}  // namespace mox
