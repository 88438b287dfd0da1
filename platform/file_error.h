#pragma once

#include <stdexcept>

namespace mox {

// A file operation that failed. The editor's recovery routines catch it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mox
