#pragma once

#include <chrono>
#include <string>

namespace mox {

class Files;

// An advisory lock (flock) on a lock file of the working directory, held
// from construction to destruction, so that programs working on the same
// files side by side take turns. The lock file is created when missing and
// stays. Where it cannot be created (a directory the user may not write)
// nobody can change the files it guards, and the lock is not needed.
class FileLock {
 public:
  enum class Kind { Shared, Exclusive };
  // How long a program waits for another one's turn before it gives up.
  static constexpr std::chrono::milliseconds kPatience{5000};

  // Waits for the lock; throws FileError when it cannot be had in time,
  // saying that `what` (the lock file's name when empty) is in use.
  FileLock(const Files& files, const std::string& name, Kind kind,
           std::chrono::milliseconds patience = kPatience, const std::string& what = "");
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace mox
