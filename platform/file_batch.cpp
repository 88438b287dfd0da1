#include "platform/file_batch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <set>

#include "platform/directory.h"
#include "platform/file_error.h"
#include "platform/links.h"
#include "platform/replace_file.h"
#include "platform/versions.h"
#include "platform/work_pool.h"
#include "platform/write_all.h"

namespace mox {

namespace {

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

void sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileBatch::~FileBatch() {
  discard();
}

void FileBatch::discard() {
  for (Entry& e : entries_) {
    if (!e.temp.empty()) ::unlink((dirs_[e.dir].path / e.temp).c_str());
    if (e.fd >= 0) ::close(e.fd);
  }
  entries_.clear();
}

// The first time a directory is seen, the new files that killed batches
// left in it are cleared.
size_t FileBatch::directory(const std::filesystem::path& path,
                            const std::filesystem::path& target) {
  for (size_t k = 0; k < dirs_.size(); ++k) {
    if (dirs_[k].path == path) return k;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail(target, "cannot write", errno);
  dirs_.push_back({path, st.st_dev});
  std::vector<DirectoryEntry> listing;
  try {
    listing = list_directory(path);
  } catch (const FileError&) {
    return dirs_.size() - 1;
  }
  for (const DirectoryEntry& e : listing) {
    if (e.regular && written_by_batches(replaced_by(e.name))) remove_if_abandoned(path / e.name);
  }
  return dirs_.size() - 1;
}

size_t FileBatch::open_at_once() {
  static const size_t kOpenAtOnce = open_files_allowed();
  return kOpenAtOnce;
}

FileBatch::Entry FileBatch::prepare(const std::filesystem::path& target, ReadOnly read_only,
                                    Old old) {
  // One look at the target, and more only for a link.
  std::filesystem::path p = target;
  struct stat st;
  bool there = ::lstat(p.c_str(), &st) == 0;
  if (there && S_ISLNK(st.st_mode)) {
    try {
      p = write_target(target);
    } catch (const WriteError& e) {
      throw FileError(target.string() + ": " + e.reason());
    }
    there = ::stat(p.c_str(), &st) == 0;
  }
  Entry e;
  e.dir = directory(p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path(), target);
  e.name = p.filename().string();
  e.old = old;
  if (there) {
    if (S_ISDIR(st.st_mode)) throw FileError(target.string() + ": is a directory");
    if (!S_ISREG(st.st_mode)) throw FileError(target.string() + ": not a regular file");
    if (read_only == ReadOnly::Refuse && ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) {
      throw FileError(target.string() + ": the file is read-only");
    }
    e.existed = true;
    e.mode = st.st_mode & 07777;
  }
  return e;
}

// Unnamed until commit, where it is locked before it takes a name of its
// own, if any. Touches nothing of the batch but the entry: files are made
// side by side. An error number, or 0.
int FileBatch::open_new(Entry& e) const {
  const std::filesystem::path& dir = dirs_[e.dir].path;
  e.fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (e.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    e.fd = named_new_file(dir, e.name, e.temp);
  }
  if (e.fd < 0) return errno;
  if (e.existed) ::fchmod(e.fd, e.mode);
  return 0;
}

int FileBatch::add(const std::filesystem::path& target, ReadOnly read_only, Old old) {
  if (entries_.size() >= open_at_once()) commit();
  Entry e = prepare(target, read_only, old);
  const int error = open_new(e);
  if (error != 0) fail(target, "cannot write", error);
  entries_.push_back(std::move(e));
  return entries_.back().fd;
}

void FileBatch::add_many(WorkPool& pool, std::span<const std::filesystem::path> targets,
                         const std::function<std::vector<uint8_t>(size_t)>& bytes_of,
                         ReadOnly read_only, Old old) {
  if (entries_.size() + targets.size() > open_at_once()) commit();
  std::vector<Entry> made;
  made.reserve(targets.size());
  for (const std::filesystem::path& t : targets) made.push_back(prepare(t, read_only, old));
  std::vector<std::exception_ptr> failures(made.size());
  pool.run(made.size(), [&](size_t k) {
    try {
      const std::vector<uint8_t> bytes = bytes_of(k);
      int error = open_new(made[k]);
      if (error == 0 && !write_all(made[k].fd, bytes)) error = errno != 0 ? errno : EIO;
      if (error != 0) fail(targets[k], "cannot write", error);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  });
  // The batch owns every descriptor made, also when one failed.
  for (Entry& e : made) {
    if (e.fd >= 0 || !e.temp.empty()) entries_.push_back(std::move(e));
  }
  for (const std::exception_ptr& f : failures) {
    if (f) std::rethrow_exception(f);
  }
}

void FileBatch::add(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                    ReadOnly read_only, Old old) {
  const int fd = add(target, read_only, old);
  if (!write_all(fd, bytes)) fail(target, "cannot write", errno);
}

void FileBatch::sync_all() {
  // One sync for each file system the files are on.
  std::set<dev_t> synced;
  for (const Entry& e : entries_) {
    if (!synced.insert(dirs_[e.dir].device).second) continue;
    if (::syncfs(e.fd) == 0) continue;
    for (const Entry& each : entries_) {
      if (::fsync(each.fd) != 0) fail(path_of(each), "cannot write", errno);
    }
    return;
  }
}

void FileBatch::finish(Entry& e) {
  e.temp.clear();
  ::close(e.fd);
  e.fd = -1;
  if (!e.existed) created_.emplace_back(e.dir, e.name);
}

// A new file where none was takes its name at once, with no name of its
// own on the way. Several threads give the names side by side: a file
// system makes many entries at once faster than one after another.
void FileBatch::link_new_files(std::vector<char>& linked) {
  linked.assign(entries_.size(), 0);
  // Linked through the descriptor itself where the process may (it takes
  // no look-up of /proc), else through its name under /proc.
  std::atomic<bool> by_descriptor{true};
  const auto link = [&](size_t k) {
    const Entry& e = entries_[k];
    if (!e.temp.empty() || e.existed) return;
    const std::filesystem::path target = dirs_[e.dir].path / e.name;
    if (by_descriptor) {
      if (::linkat(e.fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) {
        linked[k] = 1;
        return;
      }
      if (errno == EEXIST) return;
      by_descriptor = false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(e.fd);
    linked[k] = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  };
  // A few files are linked here alone.
  constexpr size_t kThreads = 4;
  WorkPool pool(entries_.size() < 64 * kThreads ? 0 : kThreads - 1);
  pool.run(entries_.size(), link);
}

void FileBatch::commit() {
  if (entries_.empty()) return;
  sync_all();
  std::set<size_t> dirs;
  std::set<size_t> versioned;
  const size_t created_before = created_.size();
  std::vector<char> linked;
  link_new_files(linked);
  for (size_t k = 0; k < entries_.size(); ++k) {
    Entry& e = entries_[k];
    if (linked[k]) {
      finish(e);
      dirs.insert(e.dir);
      continue;
    }
    const std::filesystem::path& dir = dirs_[e.dir].path;
    const std::filesystem::path target = dir / e.name;
    int error = 0;
    if (e.temp.empty()) ::flock(e.fd, LOCK_EX);
    if (e.temp.empty() && !name_unnamed_file(e.fd, dir, e.name, e.temp)) {
      error = errno;
      e.temp.clear();
    }
    try {
      // The old file stays reachable as a version before its name goes.
      if (error == 0 && e.existed && e.old == Old::KeepVersion) {
        keep_version(dir, e.name, e.name, TotalBound::Later);
        versioned.insert(e.dir);
      }
    } catch (const FileError&) {
      error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && ::rename((dir / e.temp).c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
      // What this commit created goes again, the files linked ahead of
      // this one too; the rest is discarded.
      for (size_t j = k + 1; j < entries_.size(); ++j) {
        if (linked[j]) finish(entries_[j]);
      }
      for (size_t j = created_before; j < created_.size(); ++j) remove_created(created_[j]);
      created_.resize(created_before);
      discard();
      fail(target, "cannot write", error);
    }
    finish(e);
    dirs.insert(e.dir);
  }
  entries_.clear();
  for (const size_t d : dirs) sync_directory(dirs_[d].path);
  for (const size_t d : versioned) bound_versions(dirs_[d].path);
}

void FileBatch::remove_created(const std::pair<size_t, std::string>& file) const {
  ::unlink((dirs_[file.first].path / file.second).c_str());
}

void FileBatch::take_back_created() {
  for (const auto& c : created_) remove_created(c);
  created_.clear();
}

}  // namespace mox
