/*
 * Follows a symbolic link one hop at a time until it reaches something that is not a link, or that
 * does not exist yet, and returns that path.
 */
#include "platform/links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_error.h"

namespace mox {

namespace {

// The most links followed, as the kernel allows for a path.
constexpr int kMostLinks = 40;

}  // namespace

std::filesystem::path resolve_links(const std::filesystem::path& p) {
  std::filesystem::path at = p;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status;
    if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
    // The spare byte tells an exact fit from a cut target: for a length of 10 the buffer has 11,
    // and reading 11 means it grew.
    std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return at;
    target.resize(static_cast<size_t>(n));
    const std::filesystem::path next(target);
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  throw FileError("cannot write " + p.filename().string() + ": too many levels of symbolic links");
}

}  // namespace mox
