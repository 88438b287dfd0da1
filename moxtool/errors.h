#pragma once

#include <ostream>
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

// Every message moxtool writes on the error stream, failures and warnings
// alike: one line after the program's name.
void write_message(std::ostream& err, const std::string& message);

// For a catch (...) block: tells the failure being handled on `err` and
// returns its exit status (2 for a usage error, else 1).
int report_failure(std::ostream& err);

}  // namespace mox::tool
