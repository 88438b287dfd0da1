// libFuzzer entry for the palette_bytes harness; the case is in byte_cases.h.
#include "fuzz/byte_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mox::fuzz::palette_bytes_case(std::span(data, size));
  return 0;
}
