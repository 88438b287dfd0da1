#pragma once

#include <stdexcept>
#include <string>

namespace mox::tool {

// The work failed: exit status 1 with the message, which names the file and
// the reason.
class WorkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line is wrong: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mox::tool
