/*
 * Writes files through a hidden temporary file that is renamed over the target. The constructor
 * makes it, the caller fills file(), and commit() flushes, syncs, closes and renames in that
 * order; discard() clears up after a failure. temp_ and file_ tell discard() what is left to undo,
 * so each is reset as soon as its part is done.
 */
#include "moxtool/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "moxtool/errors.h"
#include "platform/file_error.h"
#include "platform/links.h"

namespace mox::tool {

namespace {

std::string reason() {
  return std::strerror(errno);
}

mode_t creation_mode() {
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The directory's entry for the renamed file reaches the disk too.
void sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// A target that is a link is written where it points, and the link stays.
static std::filesystem::path followed(const std::filesystem::path& target) {
  try {
    return resolve_links(target);
  } catch (const FileError& e) {
    throw WorkError(target.string() + ": " + e.what());
  }
}

OutputFile::OutputFile(std::filesystem::path target)
    : target_(std::move(target)), real_(followed(target_)) {
  if (std::filesystem::is_directory(target_)) {
    throw WorkError(target_.string() + ": is a directory");
  }
  // Being in the target's own directory keeps the temporary file on the same file system, which
  // rename needs to replace the target in one step.
  const std::filesystem::path dir = real_.parent_path();
  // Appended, as GCC 12 warns wrongly (-Wrestrict) about "." + std::string.
  std::string hidden(".");
  hidden.append(real_.filename().string()).append(".XXXXXX");
  std::string pattern = (dir / hidden).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw WorkError(target_.string() + ": cannot write: " + reason());
  // A replaced file's permission bits pass to the new one.
  struct stat old;
  ::fchmod(fd, ::stat(real_.c_str(), &old) == 0 ? (old.st_mode & 07777) : creation_mode());
  temp_ = pattern;
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const std::string why = reason();
    ::close(fd);
    // A constructor that throws gets no destructor call, so the file is removed here.
    discard();
    throw WorkError(target_.string() + ": cannot write: " + why);
  }
}

OutputFile::~OutputFile() {
  discard();
}

void OutputFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
}

void OutputFile::commit() {
  bool ok = std::fflush(file_) == 0;
  ok = ::fsync(::fileno(file_)) == 0 && ok;
  // Taken before fclose, which may overwrite errno.
  std::string why = ok ? "" : reason();
  ok = std::fclose(file_) == 0 && ok;
  // fclose ends the stream even when it fails, so discard() must not close it again.
  file_ = nullptr;
  if (!ok) {
    if (why.empty()) why = reason();
    discard();
    throw WorkError(target_.string() + ": cannot write: " + why);
  }
  std::error_code ec;
  std::filesystem::rename(temp_, real_, ec);
  if (ec) {
    discard();
    throw WorkError(target_.string() + ": cannot write: " + ec.message());
  }
  temp_.clear();
  sync_directory(real_.parent_path());
}

void write_output(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  OutputFile out(target);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.file()) != bytes.size()) {
    // The destructor of out removes the partial file.
    throw WorkError(target.string() + ": cannot write: " + reason());
  }
  out.commit();
}

}  // namespace mox::tool
