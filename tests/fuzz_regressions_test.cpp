#include <gtest/gtest.h>

#include <span>
#include <string>

#include "fuzz/fuzz_cases.h"
#include "tests/fuzz_inputs.h"

namespace mox::test {
namespace {

// Every seed of a fuzz harness and every input that ever broke it, replayed
// as the harness runs it: under the sanitizers of this build, a fault shows
// as a failed run.
template <typename Case>
void replay(const std::string& harness, Case run_case) {
  const fuzz::WorkDir dir;
  replay_fuzz_inputs({harness}, [&](std::span<const uint8_t> bytes) { run_case(dir, bytes); });
}

TEST(FuzzRegressions, GifInputs) {
  replay("gif", fuzz::gif_case);
}
TEST(FuzzRegressions, TileFileInputs) {
  replay("tile_reader", fuzz::tile_reader_case);
}
TEST(FuzzRegressions, CatalogueInputs) {
  replay("catalogue", fuzz::catalogue_case);
}
TEST(FuzzRegressions, PaletteLibraryInputs) {
  replay("palette_library", fuzz::palette_library_case);
}

}  // namespace
}  // namespace mox::test
