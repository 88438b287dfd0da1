#include "platform/sdl/motion_queue.h"

#include <algorithm>
#include <cstdlib>

namespace mox::sdl {

namespace {

int distance(const MouseState& a, const MouseState& b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

bool same_place(const MouseState& a, const MouseState& b) {
  return a.x == b.x && a.y == b.y;
}

// One step from `from` towards `to` along the straight line, at most kStep
// pixels each way.
MouseState step_towards(MouseState from, const MouseState& to) {
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  const int steps =
      (std::max(std::abs(dx), std::abs(dy)) + MotionQueue::kStep - 1) / MotionQueue::kStep;
  if (steps == 0) return from;
  from.x += dx / steps;
  from.y += dy / steps;
  return from;
}

}  // namespace

void MotionQueue::push(const MouseState& place, Look look) {
  const bool change = places_.empty() || places_.back().state.buttons != place.buttons;
  // A motion merges into the motion before it, never into a button change:
  // the change keeps its own place, and the stroke is spread along the
  // straight way between the places that stay.
  if (!change && places_.size() >= kCapacity && !places_.back().change) {
    places_.back() = Place{place, look, false};
    return;
  }
  places_.push_back(Place{place, look, change});
}

void MotionQueue::move_all_to(int x, int y) {
  for (Place& p : places_) {
    p.state.x = x;
    p.state.y = y;
  }
}

Look MotionQueue::next_change_look(int buttons) const {
  for (const Place& p : places_) {
    if (p.state.buttons != buttons) return p.look;
  }
  return kAnyLook;
}

MouseState MotionQueue::next(const MouseState& now, const MouseDriver& range, Look& change_look) {
  change_look = kAnyLook;
  MouseState at = now;
  while (!places_.empty()) {
    MouseState to = places_.front().state;
    to.x = range.clamp_x(to.x);
    to.y = range.clamp_y(to.y);
    const bool unmoved = same_place(at, now);
    if (to.buttons != at.buttons) {
      if (!unmoved) break;
      if (same_place(at, to)) {
        at.buttons = to.buttons;
        change_look = places_.front().look;
        places_.pop_front();
      } else {
        to.buttons = at.buttons;
        at = at.buttons == 0 ? to : step_towards(at, to);
      }
      break;
    }
    if (at.buttons == 0 || distance(now, to) <= kStep) {
      at = to;
      places_.pop_front();
      continue;
    }
    if (unmoved) at = step_towards(at, to);
    break;
  }
  return at;
}

}  // namespace mox::sdl
