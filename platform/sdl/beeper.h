#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace mox::sdl {

// A short square-wave tone. The sound device is opened at the first beep,
// apart from the video, and kept until close(); where none can be opened the
// beep is silent. Queueing never waits.
class Beeper {
 public:
  Beeper() = default;
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  ~Beeper();

  void beep();
  // Pauses the device once the tone has played, so an idle editor spends no
  // time feeding it silence.
  void idle();
  void close();
  // A tone is queued or playing and the device not yet paused again.
  bool playing() const { return playing_; }

 private:
  bool open();

  bool tried_ = false;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  bool playing_ = false;
  std::vector<int16_t> tone_;
};

}  // namespace mox::sdl
