#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace mox {

// What a program replaces is kept first, as a version: the old file goes
// into a folder of its own under the working directory's hidden
// ".mox-versions", named by the time of the replacement. A file is kept by
// a hard link (the replacement then takes the name away from it, so no
// byte is copied); only where links cannot be made (another file system)
// is it copied. Nothing that lists tiles looks into the folder: a tile's
// name never starts with a dot.
inline constexpr const char* kVersionsFolder = ".mox-versions";

// How many versions are kept: the newest `per_file` of each file, and no
// more than `total_bytes` in all; the oldest go first.
struct VersionLimits {
  size_t per_file = 20;
  uint64_t total_bytes = uint64_t{50} << 20;
};

// One kept version: its file under the versions folder, when it was
// replaced (seconds since 1970, UTC) and its size.
struct KeptVersion {
  std::filesystem::path file;
  int64_t replaced_at = 0;
  uint64_t bytes = 0;
};

// Whether the total bound is checked after keeping: a batch of many files
// checks it once at its end (bound_versions), as it lists every folder.
enum class TotalBound { Check, Later };

// Keeps the file `name` of the working directory (through a link, the
// file the link points to) as the newest version in the folder `folder`,
// then drops the oldest versions past the limits. Returns the version's
// file, or an empty path when there is no such regular file to keep.
// Throws FileError when the version cannot be made, so that a replacement
// that would lose the old file does not happen.
std::filesystem::path keep_version(const std::filesystem::path& dir, const std::string& name,
                                   const std::string& folder, TotalBound total = TotalBound::Check,
                                   const VersionLimits& limits = {});

// Every replacement of a file that is kept goes through here: the old file
// is kept as above, then replaced whole by the bytes (replace_file). When
// the replacement fails, the version just made goes again and the old file
// stays where it was. Returns whether an old file was kept. Throws
// FileError.
bool replace_keeping_version(const std::filesystem::path& dir, const std::string& name,
                             const std::string& folder, std::span<const uint8_t> bytes,
                             TotalBound total = TotalBound::Check,
                             const VersionLimits& limits = {});

// The same for bytes that are not a file of their own (a record of the
// palette library): they are written as the newest version.
void keep_version_bytes(const std::filesystem::path& dir, const std::string& folder,
                        std::span<const uint8_t> bytes, TotalBound total = TotalBound::Check,
                        const VersionLimits& limits = {});

// The versions kept in `folder`, newest first. None when there are none.
std::vector<KeptVersion> list_versions(const std::filesystem::path& dir, const std::string& folder);

// Drops the oldest versions, in all folders, until the total bound holds.
void bound_versions(const std::filesystem::path& dir, const VersionLimits& limits = {});

// The time in local time, by strftime's `format`.
std::string local_time_text(int64_t seconds, const char* format);
// "2026-12-25 14:02" in local time, for messages.
std::string local_minute(int64_t seconds);

}  // namespace mox
