#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_cases.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// Every seed of a fuzz harness and every input that ever broke it, under
// tests/data/fuzz/NAME, replayed as the harness runs it: under the
// sanitizers of this build, a fault shows as a failed run.
std::vector<fs::path> inputs(const std::string& harness) {
  const fs::path source = fs::path(__FILE__).parent_path().parent_path();
  std::vector<fs::path> found;
  for (const fs::path& dir :
       {source / "fuzz" / "corpus" / harness, source / "tests" / "data" / "fuzz" / harness}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

template <typename Case>
void replay(const std::string& harness, Case run_case) {
  const std::vector<fs::path> files = inputs(harness);
  ASSERT_FALSE(files.empty()) << "no inputs for " << harness;
  const fuzz::WorkDir dir;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = read_file(file);
    run_case(dir, std::span<const uint8_t>(bytes));
  }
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
