#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/file_error.h"
#include "platform/versions.h"

namespace mox {

// A regular file opened with open(2)'s `flags` (and `mode` where they
// create it), or -1 (errno says why): pipes and devices are refused rather
// than waited on.
int open_regular(const std::filesystem::path& p, int flags, mode_t mode = 0);

// A regular file opened for reading, or null (errno says why): pipes and
// devices are refused rather than waited on.
std::FILE* open_regular_for_reading(const std::filesystem::path& p);

// The files of one working directory. Names are plain file names inside it.
class Files {
 public:
  explicit Files(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

  // Whether the file can be opened for reading (a directory cannot).
  bool opens_for_reading(const std::string& name) const;
  // The names in the directory. Throws FileError when it cannot be read.
  std::vector<std::string> list() const;
  // The file that stands for a name: the name itself when a file of that
  // name exists, else the first name in byte order that equals it ignoring
  // the case of ASCII letters (files copied from systems that do not tell
  // case apart arrive as STONE.MOX), else the name itself.
  std::string find(const std::string& name) const;

  void remove(const std::string& name) const;
  // `from` takes the place of `to` as replace_file's rules say: `to`'s
  // permission bits, a `to` the user may not write left as it is (a
  // failure), a link's target replaced and the link kept.
  void rename(const std::string& from, const std::string& to) const;

  // Replaces the whole file: written to a temporary file in the same
  // directory, flushed, then renamed over the old one, whose permission
  // bits the new one keeps. A file there that the user may not write is
  // left as it is, and the write fails.
  void write_whole(const std::string& name, std::span<const uint8_t> bytes) const;
  // The same, the old file kept first as a version (platform/versions.h),
  // in the folder named by the file's name. A batch of many writes checks
  // the versions' total bound once at its end (bound_versions).
  // Returns whether an old file was kept.
  bool write_whole_keeping_version(const std::string& name, std::span<const uint8_t> bytes,
                                   TotalBound total = TotalBound::Check) const;
  // Creates the file or empties it, then writes the bytes and flushes them
  // to the disk. For a file that is itself only a scratch copy: a failed
  // write removes what was written.
  void write_fresh(const std::string& name, std::span<const uint8_t> bytes) const;
  std::vector<uint8_t> read_whole(const std::string& name) const;
  // The file's first `limit` bytes, or all of it when shorter.
  std::vector<uint8_t> read_start(const std::string& name, size_t limit) const;

  // Tests may make writes fail, to see how the editor recovers from a full
  // disk: the hook is asked before every write with the file's name.
  std::function<bool(const std::string& name)> fail_write;

 private:
  void check_write(const std::string& name) const;
  std::filesystem::path dir_;
};

// A file of fixed-length records numbered from 1, opened for one operation.
// A missing file is created empty. A file that may be read but not written
// (a read-only disk) is opened for reading, and writing to it throws.
class RecordFile {
 public:
  RecordFile(const Files& files, const std::string& name, size_t record_length);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Reads record n; bytes past the end of the file read as zero. Returns
  // whether the whole record was in the file.
  bool read(int n, std::span<uint8_t> record);
  // Writes record n, extending the file so that it ends with it if shorter.
  void write(int n, std::span<const uint8_t> record);
  // Writes records n, n + 1, ... from whole records' bytes, in one write.
  void write_run(int n, std::span<const uint8_t> records);
  // Number of whole records in the file.
  int count();

 private:
  const Files& files_;
  std::string name_;
  size_t length_;
  std::FILE* file_ = nullptr;
  bool read_only_ = false;
  std::string read_only_reason_;
};

}  // namespace mox
