#include "platform/sdl/mouse.h"

#include <algorithm>

namespace mox::sdl {

namespace {

int button_bit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return kLeftButton;
    case SDL_BUTTON_RIGHT:
      return kRightButton;
    case SDL_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return 0;
  }
}

}  // namespace

void Mouse::handle(const SDL_Event& event, Look look) {
  settle_editor_moves();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      follow(event.motion.x, event.motion.y, hand_.buttons, look);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int bit = button_bit(event.button.button);
      const int buttons =
          event.type == SDL_MOUSEBUTTONDOWN ? hand_.buttons | bit : hand_.buttons & ~bit;
      follow(event.button.x, event.button.y, buttons, look);
      break;
    }
    case SDL_WINDOWEVENT:
      // A release that happens in another window never reaches this one:
      // the stroke ends where the hand was last seen.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && hand_.buttons != 0) {
        hand_.buttons = 0;
        queue_.push(hand_, look);
      }
      break;
    default:
      break;
  }
}

// The range is applied when the editor reads, not when the event comes: a
// release read together with the move after it frees the mouse first, as a
// driver that follows the hand as it goes would.
void Mouse::follow(int window_x, int window_y, int buttons, Look look) {
  const Layout& l = window_.layout();
  const int x = l.screen_x(window_x);
  const int y = l.screen_y(window_y);
  hand_on_screen_ = x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight;
  hand_ = MouseState{std::clamp(x, 0, Screen::kWidth - 1), std::clamp(y, 0, Screen::kHeight - 1),
                     buttons};
  queue_.push(hand_, look);
}

MouseState Mouse::status() {
  if (!present_) return {};
  settle_editor_moves();
  const MouseState next = queue_.next(driver_.status(), driver_, reported_change_look_);
  driver_.move_to(next.x, next.y);
  driver_.set_buttons(next.buttons);
  hold_system_pointer();
  read_since_key_ = true;
  return driver_.status();
}

Look Mouse::take_keys_up_to_look() {
  if (!read_since_key_) return kAnyLook;
  read_since_key_ = false;
  // Keys up to the change reported by that read, and up to the next change
  // to come, even one that arrived since.
  return std::min(reported_change_look_, queue_.next_change_look(driver_.status().buttons));
}

// Once the driver has caught up with a hand that went beyond the range, the
// system pointer is put on the range's edge, so the way back has no dead
// zone. While the range is the whole screen the pointer may leave the window.
void Mouse::hold_system_pointer() {
  if (!queue_.empty()) return;
  const int x = driver_.clamp_x(hand_.x);
  const int y = driver_.clamp_y(hand_.y);
  if (x == hand_.x && y == hand_.y && hand_on_screen_) return;
  if (!hand_on_screen_ && whole_screen_) return;
  window_.warp(x, y);
  hand_.x = x;
  hand_.y = y;
  hand_on_screen_ = true;
}

void Mouse::enable() {
  set_range(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
}

void Mouse::note_editor_move() {
  if (editor_moved_) return;
  editor_moved_ = true;
  before_editor_moved_ = driver_.status();
}

// Where the editor put the mouse is where the hand goes on from: the system
// pointer follows, and what the hand did meanwhile happens there.
void Mouse::settle_editor_moves() {
  if (!editor_moved_) return;
  editor_moved_ = false;
  const MouseState s = driver_.status();
  if (s.x == before_editor_moved_.x && s.y == before_editor_moved_.y) return;
  queue_.move_all_to(s.x, s.y);
  hand_.x = s.x;
  hand_.y = s.y;
  hand_on_screen_ = true;
  window_.warp(s.x, s.y);
}

void Mouse::move_to(int x, int y) {
  note_editor_move();
  driver_.move_to(x, y);
}

void Mouse::set_range(int x1, int y1, int x2, int y2) {
  note_editor_move();
  driver_.set_range(x1, y1, x2, y2);
  whole_screen_ = std::min(x1, x2) <= 0 && std::max(x1, x2) >= Screen::kWidth - 1 &&
                  std::min(y1, y2) <= 0 && std::max(y1, y2) >= Screen::kHeight - 1;
}

}  // namespace mox::sdl
