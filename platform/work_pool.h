#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mox {

// A job run over many items on all of the machine's cores. Where threads
// cannot be started (the browser edition has none, and a loaded machine
// may refuse them), the items run one after another on the caller's
// thread, with the same result.
class WorkPool {
 public:
  // `threads` beside the caller's; by default one fewer than the cores.
  explicit WorkPool(size_t threads = default_threads());
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // job(k) for each k below count, in no set order; returns once all are
  // done, rethrowing the first exception a job threw (the other items
  // still run).
  void run(size_t count, const std::function<void(size_t)>& job);

  size_t threads() const { return threads_.size(); }
  static size_t default_threads();

 private:
  void serve();
  void work_on_items(std::unique_lock<std::mutex>& lock);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;
  size_t busy_ = 0;
  size_t round_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace mox
