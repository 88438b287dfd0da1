#pragma once

#include <cstdint>
#include <span>

namespace mox {

// Writes all the bytes to the open file, going on after interruptions and
// short writes, then flushes them to the disk. False at the first failure
// (errno says why). The caller closes the file, which may report a late
// failure too.
bool write_all_and_sync(int fd, std::span<const uint8_t> bytes);
// The same without the flush, for files that are synced together later.
bool write_all(int fd, std::span<const uint8_t> bytes);

}  // namespace mox
