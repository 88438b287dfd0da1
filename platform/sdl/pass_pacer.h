#pragma once

#include <cstdint>

namespace mox::sdl {

// Counts the editor's passes at a fixed rate. Time pays for passes; each
// keyboard read takes one. A stall pays for at most a twentieth of a second's
// worth (at least one pass), so the editor never races to catch up.
class PassPacer {
 public:
  explicit PassPacer(int passes_per_second);

  // Takes one owed pass; false when none is owed.
  bool take();
  // Pays for the time from the last payment to `now_ns` (a monotonic clock).
  // The first payment owes one pass, so the first read never waits.
  void pay(uint64_t now_ns);
  // Counts afresh from `now_ns`, owing one pass: after a wait without a time
  // bound nothing is owed for the time spent waiting.
  void restart(uint64_t now_ns);

  int64_t owed() const { return owed_; }
  uint64_t passes_taken() const { return taken_; }
  int cap() const { return cap_; }

 private:
  int rate_;
  int cap_;
  bool started_ = false;
  uint64_t paid_until_ns_ = 0;
  // Part of a pass already paid for, in units of 1 / (rate * 1e9) seconds.
  uint64_t credit_ = 0;
  int64_t owed_ = 0;
  uint64_t taken_ = 0;
};

}  // namespace mox::sdl
