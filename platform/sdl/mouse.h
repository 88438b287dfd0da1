#pragma once

#include <SDL.h>

#include "platform/mouse_driver.h"
#include "platform/sdl/look.h"
#include "platform/sdl/motion_queue.h"
#include "platform/sdl/window.h"

namespace mox::sdl {

// The DOS-style mouse driver over SDL's pointer. The driver's position is
// authoritative: every motion is mapped to screen pixels and confined to the
// range as the editor reads it, and when the range held the pointer back,
// the system pointer is put where the driver says, so there is no dead zone
// at the edge of a range.
// Strokes are handed out along the hand's path (see MotionQueue).
class Mouse {
 public:
  explicit Mouse(Window& window) : window_(window) {}

  void set_present(bool present) { present_ = present; }
  bool present() const { return present_; }

  // An event from the backend's look number `look` at the window system.
  void handle(const SDL_Event& event, Look look = 0);

  // One read of the driver: it moves on along the hand's path.
  MouseState status();
  // Keys come in order with the buttons: a key that came after a button
  // change waits until the editor has had a pass with that change. So the
  // first key read after a status() takes keys up to this look only (see
  // Keyboard::pop); further reads without one, as in a dialog that reads no
  // mouse, take any.
  Look take_keys_up_to_look();
  void enable();
  void move_to(int x, int y);
  void set_range(int x1, int y1, int x2, int y2);
  // Whether the hand is ahead of what the driver reported.
  bool catching_up() const { return !queue_.empty(); }

 private:
  void follow(int window_x, int window_y, int buttons, Look look);
  void hold_system_pointer();
  void note_editor_move();
  void settle_editor_moves();

  Window& window_;
  MouseDriver driver_;
  MotionQueue queue_;
  bool present_ = false;
  // While the range is the whole screen the pointer may leave the window
  // across the letterbox; a smaller range holds it wherever it goes.
  bool whole_screen_ = true;
  // The hand as the last event had it, which the driver may not have
  // reported yet.
  MouseState hand_{};
  bool hand_on_screen_ = true;
  // The look of the button change the last read reported (kAnyLook for
  // none), and whether a key has been read since.
  Look reported_change_look_ = kAnyLook;
  bool read_since_key_ = false;
  // The editor moves the mouse in steps (setting a range centres it, a
  // move-to puts it back); only where it ends counts, when it next reads.
  bool editor_moved_ = false;
  MouseState before_editor_moved_{};
};

}  // namespace mox::sdl
