// The beep's sound device: open only while a tone plays, so that an idle
// editor has no thread of SDL's that wakes many times a second.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

#include "platform/sdl/beeper.h"

namespace mox::sdl {
namespace {

size_t threads_of_this_process() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// The editor's reads call idle() about once a millisecond.
void idle_until_played(Beeper& beeper) {
  for (int i = 0; i < 500 && beeper.playing(); ++i) {
    beeper.idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(Beeper, TheSoundDeviceIsOpenOnlyWhileATonePlays) {
  // The dummy driver plays into nothing, with a device thread as any other.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const size_t before = threads_of_this_process();
  Beeper beeper;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    beeper.beep();
    ASSERT_TRUE(beeper.playing());
    EXPECT_GT(threads_of_this_process(), before);
    idle_until_played(beeper);
    EXPECT_FALSE(beeper.playing());
    EXPECT_EQ(threads_of_this_process(), before);
  }
}

}  // namespace
}  // namespace mox::sdl
