#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace mox::tool {

// A file written whole or not at all: the bytes go to a new temporary file
// beside the target, which replaces the target only once it is complete and
// on the disk. Dropped without commit(), it leaves nothing behind. A
// target that is a symbolic link is written where it points; the link
// stays.
class OutputFile {
 public:
  // Throws WorkError naming the target when the temporary file cannot be
  // made (a missing or unwritable directory).
  explicit OutputFile(std::filesystem::path target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* file() { return file_; }
  const std::filesystem::path& target() const { return target_; }

  // Flushes, syncs and renames the file into place; throws WorkError.
  void commit();

 private:
  void discard();
  std::filesystem::path target_;
  std::filesystem::path real_;  // the target, or what it points to when it is a link
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
};

// A whole file's bytes, written as above.
void write_output(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace mox::tool
