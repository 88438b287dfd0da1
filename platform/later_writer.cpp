/*
 * Keeps at most one pending job and carries it out on a worker thread when its time comes. The
 * callers and the worker share their state under mutex_, and changed_ serves both sides: it wakes
 * the worker for new work and the callers waiting for a write to end.
 */
#include "platform/later_writer.h"

#include <system_error>

#include "platform/file_error.h"
#include "platform/replace_file.h"

namespace mox {

LaterWriter::~LaterWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // run tests this first, so a job still pending is dropped, while a write under way is finished
    // before the join returns.
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void LaterWriter::hand_over(std::vector<FilePlace> places,
                            std::optional<std::vector<uint8_t>> bytes,
                            std::chrono::milliseconds delay) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first pending hand-over sets the time; later ones only bring
    // newer bytes, so that steady work is still written every `delay`.
    if (!pending_) {
      due_ = std::chrono::steady_clock::now() + delay;
      wake = true;
    }
    pending_ = Job{std::move(places), std::move(bytes)};
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  if (wake) changed_.notify_all();
}

void LaterWriter::cancel() {
  std::unique_lock<std::mutex> lock(mutex_);
  pending_.reset();
  changed_.wait(lock, [this] { return !writing_; });
}

void LaterWriter::wait_until_written() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Makes the job due at once; the notify ends the worker's wait for the old time.
  if (pending_) due_ = std::chrono::steady_clock::now();
  changed_.notify_all();
  changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

uint64_t LaterWriter::writes_done() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

void LaterWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (!pending_) {
      changed_.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < due_) {
      changed_.wait_until(lock, due_);
      continue;
    }
    Job job = std::move(*pending_);
    pending_.reset();
    // Set before the mutex is released, so cancel cannot find the job neither pending nor being
    // written. A hand-over during the write becomes a new pending job.
    writing_ = true;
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
    writing_ = false;
    ++writes_;
    changed_.notify_all();
  }
}

}  // namespace mox
