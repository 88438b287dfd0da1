/*
 * Writes a command's output either straight into a stream or into a new file of a batch that takes
 * the target's place on commit. The constructors share open(), which picks the way and leaves a
 * stdio stream in file_; the caller writes there and must then call commit(). An output destroyed
 * without commit() closes its stream but commits nothing. With a caller's batch, commit() only
 * finishes the stream, and the caller commits the batch afterwards.
 */
#include "moxtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "moxtool/errors.h"
#include "platform/file_error.h"
#include "platform/links.h"

namespace mox::tool {

namespace {

std::string reason() {
  return std::strerror(errno);
}

// The descriptor to write a stream into, or -1 when the target is a file
// to be replaced (or made).
int stream_descriptor(const std::filesystem::path& target) {
  // A copy of the descriptor, so that closing the stream in commit() leaves the process's standard
  // output open.
  if (is_standard_output(target.string())) return ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  struct stat st;
  // A directory is passed on as a file so that open() refuses it with a message of its own; a
  // target that does not exist yet goes the same way.
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return -1;
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw WorkError(target.string() + ": cannot write: " + reason());
  return fd;
}

}  // namespace

bool is_standard_output(const std::string& path) {
  return path == "-" || path == "/dev/stdout";
}

OutputFile::OutputFile(std::filesystem::path target, bool force)
    : target_(std::move(target)), own_(std::make_unique<FileBatch>()) {
  open(*own_, force);
}

OutputFile::OutputFile(FileBatch& batch, std::filesystem::path target, bool force,
                       FileBatch::Old old)
    : target_(std::move(target)) {
  open(batch, force, old);
}

void OutputFile::open(FileBatch& batch, bool force, FileBatch::Old old) {
  int fd = stream_descriptor(target_);
  stream_ = fd >= 0;
  if (!stream_) {
    std::filesystem::path p;
    try {
      // The checks below look at the file a link leads to, not at the link.
      p = resolve_links(target_);
    } catch (const FileError& e) {
      throw WorkError(target_.string() + ": " + e.what());
    }
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      throw WorkError(target_.string() + ": is a directory");
    }
    // Read-only by its permission bits counts too: root may write anything.
    if (!force && ::stat(p.c_str(), &st) == 0 &&
        ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0)) {
      throw WorkError(target_.string() + ": the file is read-only; --force replaces it");
    }
    try {
      // The batch owns its descriptor; the stream writes through a copy.
      fd = ::fcntl(
          batch.add(target_, force ? FileBatch::ReadOnly::Replace : FileBatch::ReadOnly::Refuse,
                    old),
          F_DUPFD_CLOEXEC, 0);
    } catch (const FileError& e) {
      throw WorkError(e.what());
    }
    if (fd < 0) throw WorkError(target_.string() + ": cannot write: " + reason());
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // The reason is taken before close, which may change errno.
    const std::string why = reason();
    ::close(fd);
    throw WorkError(target_.string() + ": cannot write: " + why);
  }
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::commit() {
  // A failed flush has its reason saved before fclose can overwrite errno. fclose stands first in
  // its own condition so that it runs in either case, and file_ is cleared so that the destructor
  // does not close it again.
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  std::string why = ok ? "" : reason();
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) {
    if (why.empty()) why = reason();
    throw WorkError(target_.string() + ": cannot write: " + why);
  }
  // own_ is empty when the caller supplied the batch.
  if (!own_) return;
  try {
    own_->commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
}

void write_output(const std::filesystem::path& target, std::span<const uint8_t> bytes, bool force) {
  OutputFile out(target, force);
  // An empty span may have no data pointer, so fwrite is skipped; commit() still runs and leaves
  // an empty file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file()) != bytes.size()) {
    throw WorkError(target.string() + ": cannot write: " + reason());
  }
  out.commit();
}

}  // namespace mox::tool
