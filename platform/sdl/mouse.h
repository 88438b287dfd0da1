#pragma once

#include <SDL.h>

#include "platform/mouse_driver.h"
#include "platform/sdl/window.h"

namespace mox::sdl {

// The DOS-style mouse driver over SDL's pointer. The driver's position is
// authoritative: every motion is mapped to screen pixels and confined to the
// range, and when the range held the pointer back, the system pointer is put
// where the driver says, so there is no dead zone at the edge of a range.
class Mouse {
 public:
  explicit Mouse(Window& window) : window_(window) {}

  void set_present(bool present) { present_ = present; }
  bool present() const { return present_; }

  void handle(const SDL_Event& event);

  MouseState status() const;
  void enable();
  void move_to(int x, int y);
  void set_range(int x1, int y1, int x2, int y2);

 private:
  void follow(int window_x, int window_y);
  void warp();

  Window& window_;
  MouseDriver driver_;
  bool present_ = false;
  // While the range is the whole screen the pointer may leave the window
  // across the letterbox; a smaller range holds it wherever it goes.
  bool whole_screen_ = true;
};

}  // namespace mox::sdl
