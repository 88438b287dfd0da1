#pragma once

#include <SDL.h>

#include <cstdint>

namespace mox::sdl {

// Waits for input with a bound on the time. SDL_WaitEventTimeout pumps
// SDL's whole event machinery twice per wake; on X11 that costs more than
// the rest of an idle editor together, so there the wait watches the X
// connection itself and lets SDL look only when something arrived (and now
// and then, for what SDL raises on its own, such as a quit after Ctrl+C).
class EventWait {
 public:
  // Learns how to wait for `window`'s events; any window system.
  void attach(SDL_Window* window);
  void detach();

  // Returns within `timeout_ms` (a negative bound: when something arrives,
  // or a signal such as Ctrl+C); true when SDL may have events to hand out,
  // to be taken with SDL_PollEvent.
  bool wait(int timeout_ms, uint64_t now_ns);

 private:
  void* display_ = nullptr;  // the X display when the window is on X11
  int fd_ = -1;
  uint64_t last_look_ns_ = 0;
};

}  // namespace mox::sdl
