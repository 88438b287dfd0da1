#pragma once

#include <streambuf>

namespace mox::tool {

// The standard output as the commands write it: every write passed on at
// once to `to`, and the cause (errno) of the first that fails kept, so that
// the one line about it can name the reason.
class WatchedOutput : public std::streambuf {
 public:
  explicit WatchedOutput(std::streambuf& to) : to_(to) {}
  bool failed() const { return failed_; }
  int cause() const { return cause_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  int_type fail();
  std::streambuf& to_;
  bool failed_ = false;
  int cause_ = 0;
};

}  // namespace mox::tool
