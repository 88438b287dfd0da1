#pragma once

#include <string>

namespace mox::sdl {

// How the window backend is set up, read from the environment once:
//   MOX_SCALE            whole-number window scale; unset: the largest that fits
//   MOX_FULLSCREEN=1     fullscreen on the desktop, letterboxed
//   MOX_PASS_RATE        editor passes a second (default 1000)
//   MOX_PASS_COUNT_FILE  where to write the pass count when the window closes
//   MOX_FIRST_FRAME_FILE where to write the moment the first frame was sent
//                        (nanoseconds of the monotonic clock), for the
//                        start-up benchmark
// and, for the benchmarks' side-by-side figures, plainer ways of working:
//   MOX_TIMED_WAITS=1    never wait for input without a time bound
//   MOX_WHOLE_FRAMES=1   send the whole window on every palette change
//   MOX_UNBUFFERED_TEXT=1 send every text to the text screen at once
struct Settings {
  int scale = 0;  // 0: choose from the desktop size
  bool fullscreen = false;
  int pass_rate = 1000;
  std::string pass_count_file;
  std::string first_frame_file;
  bool timed_waits = false;
  bool whole_frames = false;
  bool unbuffered_text = false;
};

Settings read_settings();

// A whole number from lo to hi, or `fallback` when `text` is absent or
// anything else.
int parse_setting(const char* text, int lo, int hi, int fallback);

}  // namespace mox::sdl
