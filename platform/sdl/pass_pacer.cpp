/*
 * Converts elapsed nanoseconds into whole owed passes, which pay() adds and take() removes one by
 * one. The remainder of each division carries over in credit_, so frequent short payments lose
 * nothing to rounding.
 */
#include "platform/sdl/pass_pacer.h"

#include <algorithm>

namespace mox::sdl {

namespace {
constexpr uint64_t kNanosPerSecond = 1'000'000'000;
// Longer gaps than this are a stall anyway; the bound keeps the products
// below in 64 bits.
constexpr uint64_t kLongestGapNs = 10 * kNanosPerSecond;
}  // namespace

// cap_ reads rate_, so rate_ must stay declared first. Rate 1000 caps at 50; rate 10 divides to 0,
// raised to 1.
PassPacer::PassPacer(int passes_per_second)
    : rate_(std::max(1, passes_per_second)), cap_(std::max(1, rate_ / 20)) {}

bool PassPacer::take() {
  if (owed_ <= 0) return false;
  --owed_;
  ++taken_;
  return true;
}

void PassPacer::pay(uint64_t now_ns) {
  if (!started_) {
    started_ = true;
    paid_until_ns_ = now_ns;
    owed_ = std::max<int64_t>(owed_, 1);
    return;
  }
  if (now_ns <= paid_until_ns_) return;
  uint64_t gap = std::min(now_ns - paid_until_ns_, kLongestGapNs);
  paid_until_ns_ = now_ns;
  // At rate 1000, a 2,500,000 ns gap with no credit pays 2 passes and leaves half a pass.
  uint64_t total = gap * static_cast<uint64_t>(rate_) + credit_;
  uint64_t passes = total / kNanosPerSecond;
  credit_ = total % kNanosPerSecond;
  int64_t owed = owed_ + static_cast<int64_t>(passes);
  if (owed > cap_) {
    owed = cap_;
    credit_ = 0;
  }
  owed_ = owed;
}

void PassPacer::restart(uint64_t now_ns) {
  started_ = true;
  paid_until_ns_ = now_ns;
  credit_ = 0;
  owed_ = std::max<int64_t>(owed_, 1);
}

}  // namespace mox::sdl
