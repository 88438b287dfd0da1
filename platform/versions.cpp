/*
 * Keeps the old contents of files as time-stamped versions before they are replaced, and removes
 * the oldest when there are too many. Keeping a file and keeping loose bytes both go through
 * make_version(), which finds a free name, and then through the bounds. Nothing is remembered
 * between calls: the folders are listed afresh, and a version's age is read from its name, so the
 * stamp's format and its sort order must stay in step. A replacement makes its version first and
 * takes it away again if the write fails.
 */
#include "platform/versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/file_error.h"
#include "platform/links.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace mox {

namespace fs = std::filesystem;

namespace {

// "20261225T140203.123456Z": the time of the replacement in UTC to the
// microsecond, so that names sort as the versions were made. A second
// version in the same microsecond gets "-2", "-3", ... after it.
constexpr size_t kStampLength = 23;

// Whole seconds and the rest are split from one count of microseconds, so they cannot disagree:
// 1500000 gives second 1 and ".500000". The fixed widths add up to kStampLength.
std::string stamp_now() {
  const auto now = std::chrono::system_clock::now();
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(micros % 1000000));
  return text;
}

// The time a version's name gives, or -1 for a name that is none of ours.
int64_t stamp_seconds(const std::string& name) {
  // The length is only a minimum, so names with a "-2" ending pass too. The fraction is not read:
  // versions of the same second get equal times, and their order has to come from the names.
  if (name.size() < kStampLength || name[8] != 'T' || name[kStampLength - 1] != 'Z') return -1;
  std::tm utc{};
  if (std::sscanf(name.c_str(), "%4d%2d%2dT%2d%2d%2d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                  &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
    return -1;
  }
  // std::tm counts years from 1900 and months from 0, so 2026 becomes 126 and December 11.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // The stamp is in UTC; mktime would read it as local time and shift it.
  return static_cast<int64_t>(::timegm(&utc));
}

fs::path folder_path(const fs::path& dir, const std::string& folder) {
  return dir / kVersionsFolder / folder;
}

// A version that cannot be kept stops the replacement: the file is not
// written, for the same reason.
WriteError failure(const std::string& what, int error) {
  return WriteError(what, std::strerror(error));
}

// A fresh version name in the folder, made by `make` (which returns 0 or
// an errno); EEXIST moves on to the next name.
template <typename Make>
fs::path make_version(const fs::path& folder, const std::string& what, Make make) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw WriteError(what, ec.message());
  // Taken once, so that the tries differ only in their number. `make` must refuse a name already
  // in use with EEXIST, or an older version would be overwritten.
  const std::string stamp = stamp_now();
  for (int n = 1; n < 100; ++n) {
    const fs::path file = folder / (n == 1 ? stamp : stamp + "-" + std::to_string(n));
    const int error = make(file);
    if (error == 0) return file;
    if (error != EEXIST) throw failure(what, error);
  }
  throw failure(what, EEXIST);
}

// Written whole and on the disk before it counts as kept.
int write_new_file(const fs::path& file, std::span<const uint8_t> bytes) {
  // O_EXCL makes a taken name fail with EEXIST, which sends make_version() on to the next one.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const bool ok = write_all_and_sync(fd, bytes);
  // errno is saved before close and unlink can change it. EIO stands in for a zero, as returning 0
  // would report the failed write as a kept version.
  const int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 || !ok) {
    ::unlink(file.c_str());
    return error != 0 ? error : EIO;
  }
  return 0;
}

std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return bytes;
}

void bound_folder(const fs::path& dir, const std::string& folder, const VersionLimits& limits) {
  std::vector<KeptVersion> kept = list_versions(dir, folder);
  // The list is newest first, so everything from index per_file on is too old: with a limit of 20
  // and 22 versions, indexes 20 and 21 go. A file that cannot be removed is passed over without an
  // error.
  for (size_t k = limits.per_file; k < kept.size(); ++k) {
    std::error_code ec;
    fs::remove(kept[k].file, ec);
  }
}

void bound_after_keeping(const fs::path& dir, const std::string& folder, TotalBound total,
                         const VersionLimits& limits) {
  bound_folder(dir, folder, limits);
  if (total == TotalBound::Check) bound_versions(dir, limits);
}

}  // namespace

fs::path keep_version(const fs::path& dir, const std::string& name, const std::string& folder,
                      TotalBound total, const VersionLimits& limits) {
  // Links are resolved first, so that the version holds the file itself and not a link to it.
  const fs::path source = resolve_links(dir / name);
  struct stat status;
  if (::lstat(source.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  std::vector<uint8_t> copy;
  bool copying = false;
  const fs::path kept = make_version(folder_path(dir, folder), name, [&](const fs::path& file) {
    if (!copying) {
      // A hard link shares its data with the source. The version keeps the old bytes only if the
      // replacement puts a new file under the name; writing into the old file in place would
      // change both.
      if (::link(source.c_str(), file.c_str()) == 0) return 0;
      if (errno == EEXIST) return EEXIST;
      // Another file system, or one without hard links: the bytes then.
      copying = true;
      // Read once and held outside the lambda, so a further try after a taken name neither links
      // nor reads again.
      copy = read_bytes(source);
    }
    return write_new_file(file, copy);
  });
  bound_after_keeping(dir, folder, total, limits);
  return kept;
}

bool replace_keeping_version(const fs::path& dir, const std::string& name,
                             const std::string& folder, std::span<const uint8_t> bytes,
                             TotalBound total, const VersionLimits& limits) {
  // The total bound waits until the replacement has succeeded, so that a failed one does not cost
  // other files their versions through it.
  const fs::path kept = keep_version(dir, name, folder, TotalBound::Later, limits);
  try {
    replace_file(dir, name, bytes);
  } catch (const FileError&) {
    // The version goes, and the folders made for it when they are empty.
    std::error_code ec;
    // fs::remove deletes a folder only when it is empty, so the chain stops at the first one still
    // in use. Errors go into ec, leaving the exception from replace_file() as the one passed on.
    if (!kept.empty() && fs::remove(kept, ec) && fs::remove(kept.parent_path(), ec)) {
      fs::remove(kept.parent_path().parent_path(), ec);
    }
    throw;
  }
  if (total == TotalBound::Check && !kept.empty()) bound_versions(dir, limits);
  return !kept.empty();
}

void keep_version_bytes(const fs::path& dir, const std::string& folder,
                        std::span<const uint8_t> bytes, TotalBound total,
                        const VersionLimits& limits) {
  // There is no file name here, so the folder's name stands in for it in error messages.
  make_version(folder_path(dir, folder), folder,
               [&](const fs::path& file) { return write_new_file(file, bytes); });
  bound_after_keeping(dir, folder, total, limits);
}

std::vector<KeptVersion> list_versions(const fs::path& dir, const std::string& folder) {
  std::vector<KeptVersion> kept;
  std::error_code ec;
  // A folder that does not exist sets ec and ends the loop before it starts, which gives an empty
  // list.
  for (fs::directory_iterator it(folder_path(dir, folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const int64_t seconds = stamp_seconds(name);
    // Files with other names are left out, so the bounds neither count nor delete them.
    if (seconds < 0) continue;
    std::error_code size_ec;
    const uint64_t bytes = it->file_size(size_ec);
    if (size_ec) continue;
    kept.push_back({it->path(), seconds, bytes});
  }
  // A directory is read in no set order. The stamps have fixed widths with the year first, so
  // comparing them as text compares their times.
  std::sort(kept.begin(), kept.end(), [](const KeptVersion& a, const KeptVersion& b) {
    return a.file.filename().string() > b.file.filename().string();
  });
  return kept;
}

void bound_versions(const fs::path& dir, const VersionLimits& limits) {
  std::vector<KeptVersion> all;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir / kVersionsFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    for (KeptVersion& v : list_versions(dir, it->path().filename().string())) {
      total += v.bytes;
      all.push_back(std::move(v));
    }
  }
  if (total <= limits.total_bytes) return;
  // Oldest first: by the names' times, whatever folder they are in.
  std::sort(all.begin(), all.end(), [](const KeptVersion& a, const KeptVersion& b) {
    return a.file.filename().string() < b.file.filename().string();
  });
  // With a limit of 50 MiB and versions of 30, 15 and 10 MiB from the oldest on, removing the
  // first brings 55 down to 25 and the loop stops. One that cannot be removed stays in the total,
  // and the next oldest is tried.
  for (const KeptVersion& v : all) {
    if (total <= limits.total_bytes) break;
    std::error_code remove_ec;
    if (fs::remove(v.file, remove_ec)) total -= v.bytes;
  }
}

std::string local_time_text(int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  ::localtime_r(&t, &local);
  // The formatted text and its closing zero must fit in 32 bytes; local_minute() needs 17.
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string local_minute(int64_t seconds) {
  return local_time_text(seconds, "%Y-%m-%d %H:%M");
}

}  // namespace mox
