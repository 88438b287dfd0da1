/*
 * Writes or removes a file on a background thread some time after the caller hands the work over,
 * so the caller doesn't wait for the disk. At most one job is pending, and a newer one replaces
 * it. Callers and the thread share one mutex-guarded state and one condition variable, and the
 * mutex is released during the file work itself.
 */
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/file_error.h"
#include "platform/host.h"
#include "platform/replace_file.h"

namespace mox {

struct LaterWriter::State {
  struct Job {
    std::vector<FilePlace> places;
    // No value means that the file is to be removed; an empty vector is still written.
    std::optional<std::vector<uint8_t>> bytes;
  };

  void run();

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::optional<Job> pending;
  std::chrono::steady_clock::time_point due;
  bool writing = false;
  bool stopping = false;
  uint64_t writes = 0;
  std::thread thread;
};

LaterWriter::LaterWriter() : state_(std::make_unique<State>()) {}

// A job still pending is dropped, since run() checks stopping first; one being written is finished
// before the join.
LaterWriter::~LaterWriter() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
  }
  s.changed.notify_all();
  if (s.thread.joinable()) s.thread.join();
}

void LaterWriter::hand_over(std::vector<FilePlace> places,
                            std::optional<std::vector<uint8_t>> bytes,
                            std::chrono::milliseconds delay) {
  State& s = *state_;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The first pending hand-over sets the time; later ones only bring
    // newer bytes, so that steady work is still written every `delay`.
    if (!s.pending) {
      s.due = std::chrono::steady_clock::now() + delay;
      wake = true;
    }
    // With a delay of 500 ms, hand-overs at 0 and 300 ms give one write at 500 ms, with the later
    // bytes.
    s.pending = State::Job{std::move(places), std::move(bytes)};
    if (!s.thread.joinable()) s.thread = std::thread([&s] { s.run(); });
  }
  if (wake) s.changed.notify_all();
}

void LaterWriter::cancel() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.pending.reset();
  s.changed.wait(lock, [&s] { return !s.writing; });
}

void LaterWriter::wait_until_written() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.pending) s.due = std::chrono::steady_clock::now();
  s.changed.notify_all();
  s.changed.wait(lock, [&s] { return !s.pending && !s.writing; });
}

uint64_t LaterWriter::writes_done() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->writes;
}

void LaterWriter::State::run() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    if (stopping) return;
    if (!pending) {
      changed.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < due) {
      changed.wait_until(lock, due);
      continue;
    }
    // Taken out before unlocking, so that a hand-over during the write becomes a new pending job
    // with its own due time.
    Job job = std::move(*pending);
    pending.reset();
    writing = true;
    lock.unlock();
    // A write that fails leaves the file as it was; the next hand-over
    // tries again.
    try {
      if (job.bytes) {
        replace_file_at_first(job.places, *job.bytes);
      } else {
        remove_file_everywhere(job.places);
      }
    } catch (const FileError&) {
    }
    lock.lock();
    writing = false;
    // Counts failed attempts and removals too.
    ++writes;
    changed.notify_all();
  }
}

}  // namespace mox
