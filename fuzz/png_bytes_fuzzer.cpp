// libFuzzer entry for the png_bytes harness; the case is in tool_byte_cases.h.
#include "fuzz/tool_byte_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mox::fuzz::png_bytes_case(std::span(data, size));
  return 0;
}
