// The browser edition keeps the working directory in the browser's storage,
// which takes the changes only when asked: after every completed write, so
// that a save is kept when its dialog ends.
#include <cerrno>
#include <cstring>

#include "platform/file_error.h"
#include "platform/host.h"
#include "platform/web/page.h"

namespace mox {

namespace {

std::string reason(int answer) {
  switch (answer) {
    case kMoxStorageFull:
      return std::strerror(ENOSPC);
    case kMoxTakenOver:
      return "another tab has taken these tiles over";
    default:
      return "the browser's storage refused the change";
  }
}

}  // namespace

void commit_to_storage(const std::filesystem::path& dir, const std::string& name) {
  const int answer = mox_page_commit(dir.c_str());
  if (answer == kMoxCommitted) return;
  throw WriteError(name, reason(answer));
}

void commit_to_storage_soon(const std::filesystem::path& dir, std::chrono::milliseconds delay) {
  mox_page_commit_later(dir.c_str(), static_cast<int>(delay.count()));
}

}  // namespace mox
