#include <gtest/gtest.h>

#include <string>

#include "fuzz/byte_cases.h"
#include "tests/fuzz_inputs.h"

namespace mox::test {
namespace {

// The seeds of a byte-level harness (its own, or those of the end-to-end
// harness of the same reader) and every input that ever broke it, replayed
// as the harness runs them.
template <typename Case>
void replay_bytes(const std::string& harness, const std::string& seeds, Case run_case) {
  replay_fuzz_inputs({harness, seeds}, run_case);
}

TEST(FuzzByteRegressions, GifBytes) {
  replay_bytes("gif_bytes", "gif", fuzz::gif_bytes_case);
}
TEST(FuzzByteRegressions, TileBytes) {
  replay_bytes("tile_bytes", "tile_reader", fuzz::tile_bytes_case);
}
TEST(FuzzByteRegressions, CatalogueBytes) {
  replay_bytes("catalogue_bytes", "catalogue", fuzz::catalogue_bytes_case);
}
TEST(FuzzByteRegressions, PaletteBytes) {
  replay_bytes("palette_bytes", "palette_library", fuzz::palette_bytes_case);
}

}  // namespace
}  // namespace mox::test
