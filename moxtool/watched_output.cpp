/*
 * Clears errno before handing a write or flush to the other buffer, so that what fail() finds
 * there afterwards belongs to that call and not to an older one.
 */
#include "moxtool/watched_output.h"

#include <cerrno>

namespace mox::tool {

WatchedOutput::int_type WatchedOutput::overflow(int_type c) {
  // End-of-file brings no character to pass on, so the call acts as a flush.
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
  }
  errno = 0;
  if (traits_type::eq_int_type(to_.sputc(traits_type::to_char_type(c)), traits_type::eof())) {
    return fail();
  }
  return c;
}

std::streamsize WatchedOutput::xsputn(const char* s, std::streamsize n) {
  errno = 0;
  const std::streamsize put = to_.sputn(s, n);
  // A short count is a failure too, though the caller still learns how much was taken.
  if (put != n) fail();
  return put;
}

int WatchedOutput::sync() {
  errno = 0;
  if (to_.pubsync() != 0) {
    fail();
    return -1;
  }
  return 0;
}

WatchedOutput::int_type WatchedOutput::fail() {
  if (!failed_) cause_ = errno;
  failed_ = true;
  return traits_type::eof();
}

}  // namespace mox::tool
