/*
 * Reads, writes, renames and removes the files of one directory by plain name, and gives access to
 * numbered fixed-length records within one file. Reading goes through open_regular, which lets
 * only regular files pass, however the name came to stand there. The writing methods of Files ask
 * the fail_write hook before they touch the disk and call commit_to_storage last, once the change
 * is complete. RecordFile keeps a reference to the Files it was built with, so that object must
 * outlive it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/host.h"
#include "platform/links.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace mox {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& p) {
  return what + " " + p.string() + ": " + std::strerror(errno);
}

// Takes over fd: it ends up inside the returned stream or is closed here, so the caller has
// nothing to close on null. A negative fd passes straight through with errno untouched, which lets
// a failed open be handed in directly.
std::FILE* fdopen_or_close(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

}  // namespace

// A named pipe or a device planted under a tile's name would otherwise block
// the editor or feed it without end. The open itself does not wait.
int open_regular(const std::filesystem::path& p, int flags, mode_t mode) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat status;
  // The check asks the opened descriptor, not the path, so the file examined is the very one the
  // caller gets.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    // Set after the close, which could overwrite it. RecordFile takes EINVAL neither for a missing
    // file nor for a read-only one, so it ends in a throw there.
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* open_regular_for_reading(const std::filesystem::path& p) {
  return fdopen_or_close(open_regular(p, O_RDONLY), "rb");
}

// One open and one status query: the catalogue rebuild asks this once for
// every listed tile.
bool Files::opens_for_reading(const std::string& name) const {
  const int fd = open_regular(path(name), O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::vector<std::string> Files::list() const {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : list_directory(dir_)) names.push_back(entry.name);
  return names;
}

std::string Files::find(const std::string& name) const {
  struct stat status;
  // lstat does not follow links, so a link whose target is missing still counts as an existing
  // name.
  if (::lstat(path(name).c_str(), &status) == 0) return name;
  const std::vector<DirectoryEntry> entries = list_directory(dir_);
  const DirectoryEntry* found = find_entry(entries, name);
  // With only STONE.MOX on disk, "stone.mox" gives "STONE.MOX"; with no match the name comes back
  // unchanged.
  return found != nullptr ? found->name : name;
}

void Files::check_write(const std::string& name) const {
  if (fail_write && fail_write(name)) throw WriteError(name, "disk full");
}

void Files::remove(const std::string& name) const {
  std::error_code ec;
  // A missing file makes remove return false with no error set, so deleting what is not there
  // succeeds; only a set error throws.
  if (!std::filesystem::remove(path(name), ec) && ec) {
    throw FileError("cannot delete " + name + ": " + ec.message());
  }
  commit_to_storage(dir_, name);
}

void Files::rename(const std::string& from, const std::string& to) const {
  check_write(to);
  rename_into_place(dir_, from, to);
  commit_to_storage(dir_, to);
}

void Files::write_whole(const std::string& name, std::span<const uint8_t> bytes) const {
  check_write(name);
  replace_file(dir_, name, bytes);
  commit_to_storage(dir_, name);
}

bool Files::write_whole_keeping_version(const std::string& name, std::span<const uint8_t> bytes,
                                        TotalBound total) const {
  check_write(name);
  const bool kept = replace_keeping_version(dir_, name, name, bytes, total);
  commit_to_storage(dir_, name);
  return kept;
}

void Files::write_fresh(const std::string& name, std::span<const uint8_t> bytes) const {
  check_write(name);
  std::filesystem::path target = path(name);
  // Emptied or created, never followed if it is a link; a FIFO or a device
  // under the name is not a file to write (nor to wait on).
  if (const std::string other = what_is_not_a_file(target); !other.empty()) {
    throw WriteError(name, other);
  }
  // The name may have changed hands since the check above, so the flags guard again: a link makes
  // the open fail, and so does a FIFO without a reader, instead of waiting.
  const int fd = ::open(target.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) throw WriteError(name, std::strerror(errno));
  // The first step that fails gives the reason that is reported.
  int error = 0;
  const auto step = [&error](bool ok) {
    // EIO stands in when a step fails without setting errno, so that error cannot stay 0 after a
    // failure.
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
  };
  errno = 0;
  step(write_all_and_sync(fd, bytes));
  // Runs even after a failed write, so the descriptor is not leaked. Some file systems report a
  // write error only at close, so its result counts too.
  step(::close(fd) == 0);
  if (error != 0) {
    std::error_code ec;
    std::filesystem::remove(target, ec);
    throw WriteError(name, std::strerror(error));
  }
  commit_to_storage(dir_, name);
}

std::vector<uint8_t> Files::read_whole(const std::string& name) const {
  return read_start(name, std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> Files::read_start(const std::string& name, size_t limit) const {
  std::FILE* f = open_regular_for_reading(path(name));
  if (!f) throw FileError(describe("cannot open", path(name)));
  std::vector<uint8_t> bytes;
  uint8_t buf[4096];
  size_t n;
  // With a limit of 5000 the first pass asks for 4096 bytes and the second for 904. A limit of 0
  // reads nothing.
  while (bytes.size() < limit &&
         (n = std::fread(buf, 1, std::min(sizeof buf, limit - bytes.size()), f)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
  }
  bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw FileError("cannot read " + name);
  return bytes;
}

RecordFile::RecordFile(const Files& files, const std::string& name, size_t record_length)
    : files_(files), name_(name), length_(record_length) {
  // A link whose file is not there yet is created where it points.
  const std::filesystem::path p = write_target(files.path(name));
  // Tries in turn to open for reading and writing, to create, and to open for reading only. Each
  // test below relies on the errno left by the attempt before it.
  file_ = fdopen_or_close(open_regular(p, O_RDWR), "r+b");
  if (!file_ && errno == ENOENT) {
    if (files.fail_write && files.fail_write(name)) throw WriteError(name, "disk full");
    file_ = fdopen_or_close(::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666), "w+b");
  }
  if (!file_ && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // Saved now because the next open may change errno; write and write_run give it as their
    // reason.
    read_only_reason_ = std::strerror(errno);
    file_ = open_regular_for_reading(p);
    read_only_ = file_ != nullptr;
  }
  if (!file_) throw WriteError(name, std::strerror(errno));
}

RecordFile::~RecordFile() {
  if (file_) std::fclose(file_);
}

bool RecordFile::read(int n, std::span<uint8_t> record) {
  std::fill(record.begin(), record.end(), 0);
  if (n < 1) return false;
  if (std::fseek(file_, static_cast<long>((n - 1) * length_), SEEK_SET) != 0) return false;
  // With records of 10 bytes and a file of 25, record 3 starts at byte 20, gets 5 bytes, keeps
  // zeros in the rest and returns false.
  size_t got = std::fread(record.data(), 1, std::min(length_, record.size()), file_);
  if (std::ferror(file_)) throw FileError("cannot read " + name_);
  std::clearerr(file_);
  return got == length_;
}

void RecordFile::write(int n, std::span<const uint8_t> record) {
  if (n < 1 || record.size() < length_) throw FileError("bad record for " + name_);
  if (read_only_) throw WriteError(name_, read_only_reason_);
  if (files_.fail_write && files_.fail_write(name_)) throw WriteError(name_, "disk full");
  errno = 0;
  bool ok = std::fseek(file_, static_cast<long>((n - 1) * length_), SEEK_SET) == 0;
  ok = ok && std::fwrite(record.data(), 1, length_, file_) == length_;
  // fwrite may only fill the stream's buffer, so a full disk can first show here.
  ok = ok && std::fflush(file_) == 0;
  if (!ok) throw WriteError(name_, std::strerror(errno != 0 ? errno : EIO));
  commit_to_storage(files_.dir(), name_);
}

void RecordFile::write_run(int n, std::span<const uint8_t> records) {
  if (n < 1 || records.size() % length_ != 0) throw FileError("bad records for " + name_);
  // An empty run succeeds even on a read-only file, as this comes before that check.
  if (records.empty()) return;
  if (read_only_) throw WriteError(name_, read_only_reason_);
  if (files_.fail_write && files_.fail_write(name_)) throw WriteError(name_, "disk full");
  errno = 0;
  bool ok = std::fseek(file_, static_cast<long>((n - 1) * length_), SEEK_SET) == 0;
  ok = ok && std::fwrite(records.data(), 1, records.size(), file_) == records.size();
  ok = ok && std::fflush(file_) == 0;
  if (!ok) throw WriteError(name_, std::strerror(errno != 0 ? errno : EIO));
}

int RecordFile::count() {
  if (std::fseek(file_, 0, SEEK_END) != 0) throw FileError("cannot read " + name_);
  long size = std::ftell(file_);
  if (size < 0) throw FileError("cannot read " + name_);
  // The division drops a partial record at the end: 25 bytes in records of 10 count as 2. The
  // moved file position does no harm, since read and write seek first.
  return static_cast<int>(static_cast<size_t>(size) / length_);
}

}  // namespace mox
