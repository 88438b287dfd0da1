#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/replace_file.h"

namespace mox {

// Writes one file whole a little later, on a thread of its own, so that
// the loop that hands it the bytes never waits for the disk. What is
// handed over while a write is pending replaces it: only the newest bytes
// are written, once the delay from the first pending hand-over has passed.
// No bytes remove the file instead. The thread sleeps without a time bound
// while nothing is pending, and starts at the first hand-over.
class LaterWriter {
 public:
  LaterWriter() = default;
  ~LaterWriter();
  LaterWriter(const LaterWriter&) = delete;
  LaterWriter& operator=(const LaterWriter&) = delete;

  // The file: written whole into the first of the places that takes it
  // (replace_file_at_first), or removed from all of them when `bytes` is
  // nullopt.
  void hand_over(std::vector<FilePlace> places, std::optional<std::vector<uint8_t>> bytes,
                 std::chrono::milliseconds delay);

  // Drops what is pending and waits for a write under way, so that the
  // caller can write the file itself.
  void cancel();

  // Waits until nothing is pending (for tests and benchmarks).
  void wait_until_written();

  // How many writes and removals have been done (for tests and benchmarks).
  uint64_t writes_done() const;

 private:
  struct Job {
    std::vector<FilePlace> places;
    std::optional<std::vector<uint8_t>> bytes;
  };
  void run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> pending_;
  std::chrono::steady_clock::time_point due_;
  bool writing_ = false;
  bool stopping_ = false;
  uint64_t writes_ = 0;
  std::thread thread_;
};

}  // namespace mox
