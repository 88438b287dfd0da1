/*
 * Reads each setting from its environment variable, with numbers and switches going through
 * parse_setting(), so a malformed value acts like an absent one.
 */
#include "platform/sdl/settings.h"

#include <cerrno>
#include <cstdlib>

namespace mox::sdl {

int parse_setting(const char* text, int lo, int hi, int fallback) {
  if (text == nullptr || *text == '\0') return fallback;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Text without digits leaves end at its start, so "abc" fails here just as "12x" does. The range
  // check comes before the narrowing to int.
  if (errno != 0 || *end != '\0' || value < lo || value > hi) return fallback;
  return static_cast<int>(value);
}

Settings read_settings() {
  Settings s;
  // The fallback 0 lies outside 1 to 16, so it can only mean that no valid scale was given.
  s.scale = parse_setting(std::getenv("MOX_SCALE"), 1, 16, 0);
  s.fullscreen = parse_setting(std::getenv("MOX_FULLSCREEN"), 0, 1, 0) == 1;
  s.pass_rate = parse_setting(std::getenv("MOX_PASS_RATE"), 1, 1000000, 1000);
  s.timed_waits = parse_setting(std::getenv("MOX_TIMED_WAITS"), 0, 1, 0) == 1;
  s.whole_frames = parse_setting(std::getenv("MOX_WHOLE_FRAMES"), 0, 1, 0) == 1;
  s.unbuffered_text = parse_setting(std::getenv("MOX_UNBUFFERED_TEXT"), 0, 1, 0) == 1;
  if (const char* file = std::getenv("MOX_PASS_COUNT_FILE")) s.pass_count_file = file;
  if (const char* file = std::getenv("MOX_FIRST_FRAME_FILE")) s.first_frame_file = file;
  return s;
}

}  // namespace mox::sdl
