#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/file_batch.h"

namespace mox::tool {

// What a command writes to a path the user gave.
//
// "-" is the standard output, and an existing file that is not a regular
// file (a device, a FIFO, /dev/stdout) is written into as a stream; it is
// never replaced. Anything else is a file written whole or not at all: the
// bytes go to a new file that replaces the target only when the batch it
// belongs to is committed. A read-only file is refused unless `force`; a
// link is written where it points, and stays.
class OutputFile {
 public:
  // A file of its own batch, committed by commit().
  explicit OutputFile(std::filesystem::path target, bool force = false);
  // A file of a batch that the caller commits, after commit() here; `old`
  // says whether a replaced file is kept as a version.
  OutputFile(FileBatch& batch, std::filesystem::path target, bool force = false,
             FileBatch::Old old = FileBatch::Old::Drop);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* file() { return file_; }
  const std::filesystem::path& target() const { return target_; }
  bool is_stream() const { return stream_; }

  // Flushes; throws WorkError. The file's own batch is committed with it.
  void commit();

 private:
  void open(FileBatch& batch, bool force, FileBatch::Old old = FileBatch::Old::Drop);
  std::filesystem::path target_;
  std::unique_ptr<FileBatch> own_;
  std::FILE* file_ = nullptr;
  bool stream_ = false;
};

// Whether the path names the standard output: "-" or /dev/stdout.
bool is_standard_output(const std::string& path);

// A whole file's bytes, written as above.
void write_output(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                  bool force = false);

}  // namespace mox::tool
