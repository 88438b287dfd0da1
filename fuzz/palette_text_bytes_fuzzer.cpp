// libFuzzer entry for the palette_text_bytes harness; the case is in tool_byte_cases.h.
#include "fuzz/tool_byte_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mox::fuzz::palette_text_bytes_case(std::span(data, size));
  return 0;
}
