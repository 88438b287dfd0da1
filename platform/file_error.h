#pragma once

#include <stdexcept>
#include <string>

namespace mox {

// A file operation that failed. The editor's recovery routines catch it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed file operation whose text is written for the user, short
// enough for the prompt line: "STONE not found".
class ToldFileError : public FileError {
 public:
  using FileError::FileError;
};

// A file that could not be written, with the reason in the system's words
// ("Permission denied", "No space left on device") or what stands there
// instead of a file ("a FIFO"), so that the user can be told both.
class WriteError : public FileError {
 public:
  WriteError(const std::string& file, const std::string& reason)
      : FileError("cannot write " + file + ": " + reason), file_(file), reason_(reason) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace mox
