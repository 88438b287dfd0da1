#pragma once

#include <stdexcept>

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

}  // namespace mox
