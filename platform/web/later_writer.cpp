// The browser edition's later writer. The working directory lives in the
// page's memory, where a whole write takes microseconds, and the browser
// gives no threads without special headers from the web host: each hand-over
// is written at once, and the browser's storage is asked to take it after
// the delay, without the editor waiting for it.
#include "platform/later_writer.h"

#include <system_error>

#include "platform/file_error.h"
#include "platform/replace_file.h"
#include "platform/storage_commit.h"

namespace mox {

LaterWriter::~LaterWriter() = default;

void LaterWriter::hand_over(const std::filesystem::path& dir, const std::string& name,
                            std::optional<std::vector<uint8_t>> bytes,
                            std::chrono::milliseconds delay) {
  // A write that fails leaves the file as it was; the next hand-over tries
  // again.
  try {
    std::error_code ec;
    if (bytes) {
      std::filesystem::create_directories(dir, ec);
      replace_file(dir, name, *bytes);
    } else {
      std::filesystem::remove(dir / name, ec);
    }
  } catch (const FileError&) {
  }
  ++writes_;
  commit_to_storage_soon(dir, delay);
}

void LaterWriter::cancel() {}

void LaterWriter::wait_until_written() {}

uint64_t LaterWriter::writes_done() const {
  return writes_;
}

void LaterWriter::run() {}

}  // namespace mox
