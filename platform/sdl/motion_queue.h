#pragma once

#include <deque>

#include "platform/backend.h"
#include "platform/mouse_driver.h"
#include "platform/sdl/look.h"

namespace mox::sdl {

// Where the hand has been and the driver has not reported yet. The window
// system reports motion 60 to 125 times a second while the editor reads the
// mouse about 1000 times, and the editor takes at most one cell of movement
// per read while a button is held: a quick stroke, reported as it comes,
// would be cut short and the pointer pulled back. So the driver hands a
// stroke out along the hand's path, at most kStep pixels each way per read,
// as a mouse driver that reports motion continuously would.
class MotionQueue {
 public:
  // The editor's drag limit: one grid cell.
  static constexpr int kStep = 10;
  // Beyond this many places, a motion merges into the motion before it, so
  // a stalled editor does not fall ever further behind; button changes are
  // never merged or dropped, however many wait.
  static constexpr size_t kCapacity = 512;

  // The hand at (x, y) with these buttons, seen in look `look`.
  void push(const MouseState& place, Look look);
  bool empty() const { return places_.empty(); }
  void clear() { places_.clear(); }
  // The editor put the mouse elsewhere: what is still to come happens there.
  void move_all_to(int x, int y);

  // The driver's next report after `now`, each place taken within `range`.
  // Without buttons the mouse goes straight to where the hand is. A button
  // change is reported at its own place, in a read of its own, so the editor
  // sees the way there and then the change; `change_look` is then the look
  // that brought it, else kAnyLook.
  MouseState next(const MouseState& now, const MouseDriver& range, Look& change_look);
  // The look that brought the first change still to come after `buttons`,
  // or kAnyLook.
  Look next_change_look(int buttons) const;

 private:
  struct Place {
    MouseState state;
    Look look = 0;
    // The buttons differ from the place before (or there was none).
    bool change = true;
  };
  std::deque<Place> places_;
};

}  // namespace mox::sdl
