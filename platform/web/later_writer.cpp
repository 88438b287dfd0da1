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

void LaterWriter::hand_over(std::vector<FilePlace> places,
                            std::optional<std::vector<uint8_t>> bytes,
                            std::chrono::milliseconds delay) {
  // A write that fails leaves the file as it was; the next hand-over tries
  // again.
  try {
    if (bytes) {
      replace_file_at_first(places, *bytes);
    } else {
      remove_file_everywhere(places);
    }
  } catch (const FileError&) {
  }
  ++writes_;
  for (const FilePlace& place : places) commit_to_storage_soon(place.dir, delay);
}

void LaterWriter::cancel() {}

void LaterWriter::wait_until_written() {}

uint64_t LaterWriter::writes_done() const {
  return writes_;
}

void LaterWriter::run() {}

}  // namespace mox
