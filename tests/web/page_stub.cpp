// The page, for the unit tests under node: the tests' directories are on
// the real file system, which keeps every change as it is made.
#include "platform/web/page.h"

extern "C" {

int mox_page_commit(const char*) {
  return kMoxCommitted;
}

void mox_page_commit_later(const char*, int) {}
}
