#include "platform/sdl/mouse.h"

#include <algorithm>

namespace mox::sdl {

namespace {

int button_bit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

void Mouse::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      follow(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      follow(event.button.x, event.button.y);
      int buttons = driver_.status().buttons;
      int bit = button_bit(event.button.button);
      buttons = event.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit;
      driver_.set_buttons(buttons);
      break;
    }
    case SDL_WINDOWEVENT:
      // A release that happens in another window never reaches this one.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) driver_.set_buttons(0);
      break;
    default:
      break;
  }
}

void Mouse::follow(int window_x, int window_y) {
  const Layout& l = window_.layout();
  const int x = l.screen_x(window_x);
  const int y = l.screen_y(window_y);
  const bool on_screen = x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight;
  if (driver_.move_to(x, y) && (on_screen || !whole_screen_)) warp();
}

void Mouse::warp() {
  MouseState s = driver_.status();
  window_.warp(s.x, s.y);
}

MouseState Mouse::status() const {
  if (!present_) return {};
  return driver_.status();
}

void Mouse::enable() {
  set_range(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
}

void Mouse::move_to(int x, int y) {
  driver_.move_to(x, y);
  warp();
}

void Mouse::set_range(int x1, int y1, int x2, int y2) {
  driver_.set_range(x1, y1, x2, y2);
  whole_screen_ = std::min(x1, x2) <= 0 && std::max(x1, x2) >= Screen::kWidth - 1 &&
                  std::min(y1, y2) <= 0 && std::max(y1, y2) >= Screen::kHeight - 1;
  warp();
}

}  // namespace mox::sdl
