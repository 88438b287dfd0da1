#include "platform/file_batch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>

#include "platform/directory.h"
#include "platform/file_error.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace mox {

namespace {

constexpr int kMaxLinks = 40;

[[noreturn]] void fail(const std::filesystem::path& p, const std::string& what, int error) {
  throw FileError(p.string() + ": " + what + ": " + std::strerror(error));
}

// The kinds of file a batch writes, whose abandoned new files it clears.
bool written_by_batches(const std::string& file) {
  static const char* const kEndings[] = {".mox", ".png", ".gif", ".tsx",
                                         ".gpl", ".pal", ".hex", ".dat"};
  for (const char* end : kEndings) {
    const size_t n = std::strlen(end);
    if (file.size() > n && names_equal_ignoring_case(file.substr(file.size() - n), end)) {
      return true;
    }
  }
  return false;
}

// As many files open at once as the system lets a process have; a batch
// larger than that is committed in parts.
size_t open_files_allowed() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 256;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  const rlim_t n = limit.rlim_cur == RLIM_INFINITY ? 65536 : limit.rlim_cur;
  return n > 1024 ? static_cast<size_t>(n) - 512 : static_cast<size_t>(n) / 2;
}

// A new file with a fresh name beside `name`, created exclusively so that
// nothing already there is written through, and locked at once.
int named_new_file(const std::filesystem::path& dir, const std::string& name, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = replacement_name(name);
    const int fd =
        ::open((dir / temp).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives an unnamed file a fresh name beside `name`.
bool link_unnamed(int fd, const std::filesystem::path& dir, const std::string& name,
                  std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = replacement_name(name);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (dir / temp).c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

void sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path written_path(const std::filesystem::path& target) {
  std::filesystem::path p = target;
  for (int k = 0; k < kMaxLinks; ++k) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

FileBatch::~FileBatch() {
  discard();
}

void FileBatch::discard() {
  for (Entry& e : entries_) {
    if (!e.temp.empty()) ::unlink((e.dir / e.temp).c_str());
    if (e.fd >= 0) ::close(e.fd);
  }
  entries_.clear();
}

void FileBatch::clear_abandoned(const std::filesystem::path& dir) {
  if (!cleared_dirs_.insert(dir).second) return;
  std::vector<DirectoryEntry> listing;
  try {
    listing = list_directory(dir);
  } catch (const FileError&) {
    return;
  }
  for (const DirectoryEntry& e : listing) {
    if (e.regular && written_by_batches(replaced_by(e.name))) remove_if_abandoned(dir / e.name);
  }
}

int FileBatch::add(const std::filesystem::path& target, ReadOnly read_only) {
  static const size_t kOpenAtOnce = open_files_allowed();
  if (entries_.size() >= kOpenAtOnce) commit();

  const std::filesystem::path p = written_path(target);
  Entry e;
  e.dir = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
  e.name = p.filename().string();
  struct stat old;
  std::optional<mode_t> keep;
  if (::stat(p.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) throw FileError(target.string() + ": is a directory");
    if (!S_ISREG(old.st_mode)) throw FileError(target.string() + ": not a regular file");
    if (read_only == ReadOnly::Refuse && ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) {
      throw FileError(target.string() + ": the file is read-only");
    }
    e.existed = true;
    keep = old.st_mode & 07777;
  }
  clear_abandoned(e.dir);
  e.fd = ::open(e.dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (e.fd >= 0) {
    ::flock(e.fd, LOCK_EX);
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    e.fd = named_new_file(e.dir, e.name, e.temp);
  }
  if (e.fd < 0) fail(target, "cannot write", errno);
  if (keep) ::fchmod(e.fd, *keep);
  entries_.push_back(std::move(e));
  return entries_.back().fd;
}

void FileBatch::add(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                    ReadOnly read_only) {
  const int fd = add(target, read_only);
  if (!write_all(fd, bytes)) fail(target, "cannot write", errno);
}

void FileBatch::sync_all() {
  // One sync for each file system the files are on.
  std::map<dev_t, int> devices;
  for (const Entry& e : entries_) {
    struct stat st;
    if (::fstat(e.fd, &st) != 0) fail(e.dir / e.name, "cannot write", errno);
    devices.emplace(st.st_dev, e.fd);
  }
  for (const auto& [device, fd] : devices) {
    if (::syncfs(fd) == 0) continue;
    for (const Entry& e : entries_) {
      if (::fsync(e.fd) != 0) fail(e.dir / e.name, "cannot write", errno);
    }
    return;
  }
}

void FileBatch::commit() {
  if (entries_.empty()) return;
  sync_all();
  std::set<std::filesystem::path> dirs;
  const size_t created_before = created_.size();
  for (Entry& e : entries_) {
    const std::filesystem::path target = e.dir / e.name;
    int error = 0;
    if (e.temp.empty() && !link_unnamed(e.fd, e.dir, e.name, e.temp)) error = errno;
    if (error == 0 && ::rename((e.dir / e.temp).c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
      // What this commit created goes again; the rest is discarded.
      for (size_t k = created_before; k < created_.size(); ++k) ::unlink(created_[k].c_str());
      created_.resize(created_before);
      discard();
      fail(target, "cannot write", error);
    }
    e.temp.clear();
    ::close(e.fd);
    e.fd = -1;
    if (!e.existed) created_.push_back(target);
    dirs.insert(e.dir);
  }
  entries_.clear();
  for (const auto& dir : dirs) sync_directory(dir);
}

void FileBatch::take_back_created() {
  for (const auto& p : created_) ::unlink(p.c_str());
  created_.clear();
}

}  // namespace mox
