/*
 * Worker threads and the caller of run() draw item numbers from one counter, next_, and hold
 * mutex_ except while a job runs. Raising round_ opens a round; run() works through items itself
 * and returns once the counter is used up and busy_ is back to 0. The shared fields describe a
 * single round, so calls to run() must not overlap.
 */
#include "platform/work_pool.h"

#include <system_error>
#include <utility>

namespace mox {

size_t WorkPool::default_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 0;
}

WorkPool::WorkPool(size_t threads) {
  for (size_t t = 0; t < threads; ++t) {
    try {
      threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      break;  // the caller does the rest
    }
  }
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

// Takes items until none is left; `lock` holds the mutex on entry and exit.
void WorkPool::work_on_items(std::unique_lock<std::mutex>& lock) {
  while (next_ < count_) {
    const size_t k = next_++;
    ++busy_;
    lock.unlock();
    try {
      (*job_)(k);
    } catch (...) {
      lock.lock();
      if (!failure_) failure_ = std::current_exception();
      lock.unlock();
    }
    lock.lock();
    --busy_;
  }
  if (busy_ == 0) done_.notify_all();
}

void WorkPool::serve() {
  size_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    // A round raised while this thread was still busy shows in round_, so no wake-up is missed.
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    work_on_items(lock);
  }
}

void WorkPool::run(size_t count, const std::function<void(size_t)>& job) {
  std::unique_lock lock(mutex_);
  job_ = &job;
  count_ = count;
  next_ = 0;
  failure_ = nullptr;
  ++round_;
  wake_.notify_all();
  work_on_items(lock);
  // Threads may still be inside the caller's job, which must outlive them.
  done_.wait(lock, [&] { return next_ >= count_ && busy_ == 0; });
  job_ = nullptr;
  count_ = 0;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace mox
