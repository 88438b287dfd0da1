#pragma once

#include <string>

#include "platform/screen.h"

namespace mox {

// The bits of MouseState::buttons.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// What the mouse driver reports: position in screen pixels and the buttons
// as bits.
struct MouseState {
  int x = 0;
  int y = 0;
  int buttons = 0;
  bool operator==(const MouseState&) const = default;
};

// The services the editor calls besides the screen: mouse, keyboard, beep,
// the text screen and the display mode. One implementation drives a real
// window, another replays a script for the tests.
class Backend {
 public:
  virtual ~Backend() = default;

  // Start-up detections; the editor never looks at the answers.
  virtual int detect_processor() { return 0; }
  virtual int detect_chipset() { return 0; }
  virtual int detect_video_memory() { return 0; }
  virtual int detect_mouse() = 0;

  // Graphics mode shows `screen` (a window opens); text mode returns to the
  // terminal (the window closes). Entering graphics mode returns 0 when the
  // screen cannot be shown, once the reason is on standard error.
  virtual int set_graphics_mode(const Screen& screen) = 0;
  virtual int set_text_mode() = 0;

  // Mouse driver, DOS style. Setting the range orders its bounds, confines
  // the position and moves the mouse to the range's centre.
  virtual void mouse_enable() = 0;
  virtual MouseState mouse_status() = 0;
  virtual void mouse_move_to(int x, int y) = 0;
  virtual void mouse_set_range(int x1, int y1, int x2, int y2) = 0;

  // Non-waiting keyboard read: key::kNone, a plain character code, or
  // key::extended(scan). Also where the real window paces the editor's
  // loops and presents the screen.
  virtual int read_key() = 0;

  // The editor says whether its passes can change anything before the next
  // input arrives. They cannot while cycling is off and no dialog waits on a
  // timer; a keyboard read may then wait for input without a time bound, and
  // the passes are counted again from the input's arrival. Until the editor
  // says so, passes are timed.
  virtual void may_wait_for_input(bool allowed) { (void)allowed; }

  virtual void beep() = 0;

  // The caption of the window, so that windows side by side can be told
  // apart; where there is no window it is kept for when one opens.
  virtual void set_window_title(const std::string& title) { (void)title; }

  // The end that the window's close button or Ctrl+C asked for is taken
  // back, so that the editor may ask the user once more before it ends; an
  // end that SIGTERM or SIGHUP asked for stays, and the answer is false.
  virtual bool ask_again_before_ending() { return true; }

  // A line for whoever started the program when nobody may be watching the
  // window or the text screen (an end by a signal): standard error on the
  // desktop.
  virtual void error_write_line(const std::string& text) { (void)text; }

  // The text screen: 80 columns, written line by line.
  virtual void text_clear() = 0;
  virtual void text_write_line(const std::string& text) = 0;
  virtual void text_write(const std::string& text) = 0;
  virtual void text_column_one() = 0;
};

}  // namespace mox
