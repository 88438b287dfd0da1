#pragma once

namespace mox {

// The browser's strides: PgDn and PgUp move ten records, Home and End go to
// the first and the last. The record that `key` leads to from record
// `position` of a catalogue of `count` records, or 0 when it leads to no
// other record (at the end already, an empty catalogue, another key).
int browse_stride_target(int key, int position, int count);

}  // namespace mox
