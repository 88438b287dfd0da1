#pragma once

#include <algorithm>

#include "platform/backend.h"

namespace mox {

// The state of a DOS-style mouse driver, shared by both backends: the
// driver's own position is authoritative and always inside its range.
class MouseDriver {
 public:
  MouseState status() const { return state_; }
  void set_buttons(int buttons) { state_.buttons = buttons; }

  // Where (x, y) lies within the range.
  int clamp_x(int x) const { return std::clamp(x, x1_, x2_); }
  int clamp_y(int y) const { return std::clamp(y, y1_, y2_); }

  // Moves to (x, y) clamped to the range; returns whether it was clamped.
  bool move_to(int x, int y) {
    int cx = clamp_x(x);
    int cy = clamp_y(y);
    state_.x = cx;
    state_.y = cy;
    return cx != x || cy != y;
  }

  // Orders the bounds, keeps them on the screen and centres the mouse in the
  // new range, as the DOS driver does.
  void set_range(int x1, int y1, int x2, int y2) {
    x1_ = std::clamp(std::min(x1, x2), 0, Screen::kWidth - 1);
    x2_ = std::clamp(std::max(x1, x2), 0, Screen::kWidth - 1);
    y1_ = std::clamp(std::min(y1, y2), 0, Screen::kHeight - 1);
    y2_ = std::clamp(std::max(y1, y2), 0, Screen::kHeight - 1);
    state_.x = (x1_ + x2_) / 2;
    state_.y = (y1_ + y2_) / 2;
  }

  void reset() {
    state_ = {};
    x1_ = 0;
    y1_ = 0;
    x2_ = Screen::kWidth - 1;
    y2_ = Screen::kHeight - 1;
  }

 private:
  MouseState state_{};
  int x1_ = 0, y1_ = 0, x2_ = Screen::kWidth - 1, y2_ = Screen::kHeight - 1;
};

}  // namespace mox
