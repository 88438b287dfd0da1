/*
 * Follows symbolic links one readlink at a time, so that a write can go to the file at the end and
 * leave the links alone. write_target builds on resolve_links and refuses what lstat finds there
 * unless it is regular or missing. what_is_not_a_file lets stat follow the links. Both take their
 * wording from kind_of, where an empty text means a regular file.
 */
#include "platform/links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_error.h"

namespace mox {

namespace {

// The most links followed, as the kernel allows for a path.
constexpr int kMostLinks = 40;

std::string kind_of(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::filesystem::path resolve_links(const std::filesystem::path& p) {
  std::filesystem::path at = p;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status;
    if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
    // Some links, as in /proc, report size 0, hence the 255. The extra byte shows truncation: for
    // size 5 the buffer has 6 bytes, and n == 6 means the link grew since lstat, so the path is
    // returned unfollowed.
    std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return at;
    target.resize(static_cast<size_t>(n));
    const std::filesystem::path next(target);
    // A relative target counts from the link's directory: "a/b" pointing to "c" gives "a/c".
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  throw WriteError(p.filename().string(), std::strerror(ELOOP));
}

std::filesystem::path write_target(const std::filesystem::path& p) {
  const std::filesystem::path target = resolve_links(p);
  struct stat status;
  if (::lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw WriteError(p.filename().string(), kind_of(status.st_mode));
  }
  return target;
}

std::string what_is_not_a_file(const std::filesystem::path& p) {
  struct stat status;
  if (::stat(p.c_str(), &status) != 0) return "";
  return kind_of(status.st_mode);
}

}  // namespace mox
