// libFuzzer entry for the tile reader harness; the case itself is in fuzz_cases.h.
#include "fuzz/fuzz_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One working directory for the whole fuzzer process.
  static const mox::fuzz::WorkDir dir;
  mox::fuzz::tile_reader_case(dir, std::span(data, size));
  return 0;
}
