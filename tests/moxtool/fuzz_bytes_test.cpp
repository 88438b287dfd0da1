#include <gtest/gtest.h>

#include <string>

#include "fuzz/tool_byte_cases.h"
#include "tests/fuzz_inputs.h"

namespace mox {
namespace {

// The seeds of a byte-level harness of moxtool's readers and every input
// that ever broke it, replayed as the harness runs them.
template <typename Case>
void replay_bytes(const std::string& harness, Case run_case) {
  test::replay_fuzz_inputs({harness}, run_case);
}

TEST(FuzzByteRegressions, PngBytes) {
  replay_bytes("png_bytes", fuzz::png_bytes_case);
}
TEST(FuzzByteRegressions, PaletteFileBytes) {
  replay_bytes("palette_text_bytes", fuzz::palette_text_bytes_case);
}
TEST(FuzzByteRegressions, TilesetBytes) {
  replay_bytes("tsx_bytes", fuzz::tsx_bytes_case);
}

}  // namespace
}  // namespace mox
