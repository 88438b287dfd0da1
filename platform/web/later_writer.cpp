// The browser edition's later writer: each hand-over is written at once
// into the page's memory, and the browser's storage asked to take it after
// the delay, without the editor waiting for it.
#include <system_error>

#include "platform/file_error.h"
#include "platform/host.h"
#include "platform/replace_file.h"

namespace mox {

struct LaterWriter::State {
  uint64_t writes = 0;
};

LaterWriter::LaterWriter() : state_(std::make_unique<State>()) {}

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
  ++state_->writes;
  for (const FilePlace& place : places) commit_to_storage_soon(place.dir, delay);
}

void LaterWriter::cancel() {}

void LaterWriter::wait_until_written() {}

uint64_t LaterWriter::writes_done() const {
  return state_->writes;
}

}  // namespace mox
