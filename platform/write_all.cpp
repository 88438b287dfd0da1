/*
 * Pushes a span of bytes through repeated write() calls, with an fsync once the last one is out in
 * the syncing form.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace mox {

bool write_all_and_sync(int fd, std::span<const uint8_t> bytes) {
  return write_all(fd, bytes) && ::fsync(fd) == 0;
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too; retrying it could spin for ever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace mox
