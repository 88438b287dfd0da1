#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/files.h"

namespace mox {

namespace {

constexpr std::chrono::milliseconds kRetry{5};

// Read access is enough to lock. Never a link or anything but a regular
// file: the open does not wait on a pipe planted under the name.
int open_lock_file(const std::filesystem::path& p) {
  return open_regular(p, O_RDONLY | O_CREAT | O_NOFOLLOW, 0666);
}

}  // namespace

FileLock::FileLock(const Files& files, const std::string& name, Kind kind,
                   std::chrono::milliseconds patience, const std::string& what) {
  fd_ = open_lock_file(files.path(name));
  if (fd_ < 0) {
    if (errno == EACCES || errno == EROFS || errno == EPERM) return;
    throw FileError("cannot open " + name + ": " + std::strerror(errno));
  }
  const int operation = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (::flock(fd_, operation) != 0) {
    const int error = errno;
    if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= give_up) {
      ::close(fd_);
      fd_ = -1;
      throw FileError(error == EWOULDBLOCK
                          ? (what.empty() ? name : what) + " is in use by another program"
                          : "cannot lock " + name + ": " + std::strerror(error));
    }
    std::this_thread::sleep_for(kRetry);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace mox
