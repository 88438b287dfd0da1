#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace mox::sdl {

// A short square-wave tone. The sound device is opened for a beep, apart
// from the video, and closed again once the tone has played: an open device
// keeps a thread that wakes many times a second, even paused. Where none can
// be opened the beep is silent until close(). Queueing never waits.
class Beeper {
 public:
  Beeper() = default;
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  ~Beeper();

  void beep();
  // Closes the device once the tone has played, so an idle editor has no
  // thread that wakes.
  void idle();
  // Closes the device; the next beep tries to open one again.
  void close();
  // A tone is queued or playing and the device not yet closed again.
  bool playing() const { return playing_; }

 private:
  bool open();
  void release();

  // No device could be opened: the beep is silent until close().
  bool unavailable_ = false;
  SDL_AudioDeviceID device_ = 0;
  bool playing_ = false;
  std::vector<int16_t> tone_;
};

}  // namespace mox::sdl
