/*
 * Swaps a file's contents by writing a new file in the same directory and renaming it over the old
 * one. replace_file first settles the real target and its permission bits, then tries a file
 * without a name and falls back to one with a temporary name. An exclusive flock on the new file
 * marks it as in use until the rename is done. The cleanup functions rest on that lock and on the
 * shape of the temporary names: they pick out leftovers by name and remove those whose lock is
 * free.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

#include "platform/directory.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/links.h"
#include "platform/write_all.h"

namespace mox {

namespace {

// replacement_name draws from these letters and suffix_of_mkstemp checks against them, so a letter
// taken out here would leave older leftovers unrecognised.
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;

WriteError failure(const std::string& name, int error) {
  return WriteError(name, std::strerror(error));
}

}  // namespace

std::string replacement_name(const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are included. The array has 62 letters and digits and a closing zero, so sizeof is
  // 63 and the last index drawn is 61, the '9'.
  std::uniform_int_distribution<size_t> pick(0, sizeof kSuffixLetters - 2);
  std::string suffix(kSuffixLength, 'A');
  for (char& c : suffix) c = kSuffixLetters[pick(random)];
  return "." + name + "." + suffix;
}

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closing reports a late write error (some network file systems do).
  bool close() {
    const int fd = fd_;
    // Forgotten before closing, so the destructor cannot close the same number again after it has
    // gone to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The old file's permission bits, or none when there is no regular file to
// replace. A file that the user may not write stops the replacement.
std::optional<mode_t> permissions_to_keep(const std::filesystem::path& target,
                                          const std::string& name) {
  struct stat old;
  if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return std::nullopt;
  // A rename needs write permission on the directory only, so without this check a read-only file
  // would be replaced. AT_EACCESS asks for the effective user, as an open would.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    throw failure(name, errno);
  }
  return old.st_mode & 0777;
}

// A file without a name in the directory, locked, holding the bytes; -1
// where the file system cannot make one.
int unnamed_file(const std::filesystem::path& dir) {
  // Without O_EXCL here, the file may still be given a name by linkat later. The process's mask
  // cuts 0666 down.
  return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

}  // namespace

bool name_unnamed_file(int fd, const std::filesystem::path& dir, const std::string& name,
                       std::string& temp) {
  // The /proc entry is a symbolic link to the open file. With AT_SYMLINK_FOLLOW, linkat links the
  // file itself and not that entry.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = replacement_name(name);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (dir / temp).c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    // Only a name already taken is worth another draw. Any other errno is left for replace_file,
    // which decides by it whether to fall back.
    if (errno != EEXIST) return false;
  }
  return false;
}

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

namespace {

bool suffix_of_mkstemp(const std::string& suffix) {
  if (suffix.size() != kSuffixLength) return false;
  for (char c : suffix) {
    // strchr also finds the closing zero of the letters, so a zero byte in the suffix has to be
    // turned away separately.
    if (std::strchr(kSuffixLetters, c) == nullptr || c == '\0') return false;
  }
  return true;
}

bool ends_with_ignoring_case(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && names_equal_ignoring_case(s.substr(s.size() - end.size()), end);
}

}  // namespace

void replace_file(const std::filesystem::path& working_dir, const std::string& name,
                  std::span<const uint8_t> bytes) {
  // A link stays: the file it points to is the one replaced, and the new
  // file is made beside that one, so the rename stays on its file system.
  // What is not a regular file there is never replaced.
  const std::filesystem::path target = write_target(working_dir / name);
  const std::filesystem::path dir = target.parent_path();
  const std::string file_name = target.filename().string();
  // Asked before any file is made, so a refusal leaves nothing to clean up.
  const std::optional<mode_t> keep = permissions_to_keep(target, name);

  std::string temp;
  bool named = false;
  Fd unnamed(unnamed_file(dir));
  if (unnamed.get() >= 0) {
    ::flock(unnamed.get(), LOCK_EX);
    if (!write_all_and_sync(unnamed.get(), bytes)) throw failure(name, errno);
    // The mask may have removed bits when the file was opened; fchmod is not subject to it and
    // restores the old file's bits exactly.
    if (keep) ::fchmod(unnamed.get(), *keep);
    named = name_unnamed_file(unnamed.get(), dir, file_name, temp);
    // These three mean that the file cannot be linked this way, for example ENOENT without /proc.
    // The bytes are then written again into a named file; any other error ends the replacement.
    if (!named && errno != ENOENT && errno != EPERM && errno != EXDEV) {
      throw failure(name, errno);
    }
  }
  // Kept open (and locked) until the rename is done.
  Fd file(named ? -1 : named_new_file(dir, file_name, temp));
  if (!named) {
    if (file.get() < 0) throw failure(name, errno);
    if (keep) ::fchmod(file.get(), *keep);
    if (!write_all_and_sync(file.get(), bytes)) {
      // Saved first, because unlink may change errno.
      const int error = errno;
      ::unlink((dir / temp).c_str());
      throw failure(name, error);
    }
  }
  // Both names are in one directory, so the rename swaps them in one step: another program opening
  // the target finds the old file or the new one, never a part.
  if (::rename((dir / temp).c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink((dir / temp).c_str());
    throw failure(name, error);
  }
  if (!(named ? unnamed.close() : file.close())) {
    throw failure(name, errno);
  }
}

size_t replace_file_at_first(std::span<const FilePlace> places, std::span<const uint8_t> bytes) {
  std::optional<WriteError> first;
  for (size_t k = 0; k < places.size(); ++k) {
    const FilePlace& place = places[k];
    try {
      std::error_code ec;
      std::filesystem::create_directories(place.dir, ec);
      replace_file(place.dir, place.name, bytes);
      // Reached only after the write succeeded, so the earlier copies go once a new one exists.
      // With k == 2 places 0 and 1 are cleared; with k == 0 the span is empty.
      remove_file_everywhere(places.first(k));
      return k;
    } catch (const WriteError& e) {
      if (!first) first = e;
    } catch (const FileError& e) {
      if (!first) first = WriteError(place.name, e.what());
    }
  }
  if (first) throw *first;
  // Each failed pass sets `first`, so this is reached only when `places` is empty.
  throw WriteError("", "nowhere to write");
}

void remove_file_everywhere(std::span<const FilePlace> places) {
  for (const FilePlace& place : places) {
    // An empty directory would make the path relative, and the unlink would hit a file of that
    // name in the current directory.
    if (place.dir.empty()) continue;
    ::unlink((place.dir / place.name).c_str());
    // Only an empty directory goes, and never a link's target.
    ::rmdir(place.dir.c_str());
  }
}

void rename_into_place(const std::filesystem::path& working_dir, const std::string& from,
                       const std::string& to) {
  const std::filesystem::path source = working_dir / from;
  const std::filesystem::path target = write_target(working_dir / to);
  if (const std::optional<mode_t> keep = permissions_to_keep(target, to)) {
    // Done before the rename, so the file never stands under its final name with the wrong bits.
    if (::chmod(source.c_str(), *keep) != 0) throw failure(to, errno);
  }
  if (::rename(source.c_str(), target.c_str()) == 0) return;
  // EXDEV arises when `to` is a link into another file system. The bytes are then read whole into
  // memory and go through replace_file beside the real target. The source is unlinked last, so a
  // failure on the way throws while it is still there.
  if (errno != EXDEV) throw failure(to, errno);
  const int fd = open_regular(source, O_RDONLY);
  if (fd < 0) throw FileError("cannot read " + from + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  const int error = n < 0 ? errno : 0;
  ::close(fd);
  if (error != 0) throw FileError("cannot read " + from + ": " + std::strerror(error));
  replace_file(target.parent_path(), target.filename().string(), bytes);
  ::unlink(source.c_str());
}

std::string replaced_by(const std::string& entry) {
  // The shortest match has 9 characters: a dot, a name of one character, a dot and the suffix. For
  // ".A.png.x3Zq9T", 13 long, `dot` is 6 and the result is the 5 characters from index 1, "A.png".
  if (entry.size() < 3 + kSuffixLength || entry[0] != '.') return "";
  const size_t dot = entry.size() - kSuffixLength - 1;
  if (entry[dot] != '.' || !suffix_of_mkstemp(entry.substr(dot + 1))) return "";
  return entry.substr(1, dot - 1);
}

bool is_replacement_in_progress_name(const std::string& name) {
  const std::string file = replaced_by(name);
  // More than 4 characters means that ".mox" alone, with nothing before it, does not count:
  // "..mox.ABCDEF" is left alone.
  return file.size() > 4 && (ends_with_ignoring_case(file, ".mox") || file == "moxidx.dat" ||
                             file == "palettes.dat" || file == ".moxclip");
}

void remove_abandoned_replacements(const std::filesystem::path& dir) {
  std::vector<DirectoryEntry> entries;
  try {
    entries = list_directory(dir);
  } catch (const FileError&) {
    return;
  }
  remove_abandoned_replacements(dir, entries);
}

void remove_abandoned_replacements(const std::filesystem::path& dir,
                                   const std::vector<DirectoryEntry>& listing) {
  for (const DirectoryEntry& entry : listing) {
    // The name test keeps other programs' temporary files of the same pattern out of the cleanup,
    // unless they are for a file named like one of these.
    if (!entry.regular || !is_replacement_in_progress_name(entry.name)) continue;
    remove_if_abandoned(dir / entry.name);
  }
}

void remove_if_abandoned(const std::filesystem::path& p) {
  // O_NONBLOCK keeps the open from waiting should a FIFO bear the name, and O_NOFOLLOW makes it
  // fail on a link.
  Fd fd(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // LOCK_NB gives up at once when a writer still holds the lock. A killed program's lock went with
  // its descriptors, so its leftover can be locked here.
  if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  // Still the file that was locked: not renamed into place meanwhile.
  struct stat locked, named;
  if (::fstat(fd.get(), &locked) == 0 && ::lstat(p.c_str(), &named) == 0 &&
      locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
    ::unlink(p.c_str());
  }
}

}  // namespace mox
