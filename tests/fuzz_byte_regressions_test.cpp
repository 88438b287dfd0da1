#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/byte_cases.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// The seeds of a byte-level harness (its own, or those of the end-to-end
// harness of the same reader) and every input that ever broke it, under
// tests/data/fuzz/NAME, replayed as the harness runs them.
std::vector<fs::path> byte_inputs(const std::string& harness, const std::string& seeds) {
  const fs::path source = fs::path(__FILE__).parent_path().parent_path();
  std::vector<fs::path> found;
  for (const fs::path& dir :
       {source / "fuzz" / "corpus" / harness, source / "fuzz" / "corpus" / seeds,
        source / "tests" / "data" / "fuzz" / harness}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

template <typename Case>
void replay_bytes(const std::string& harness, const std::string& seeds, Case run_case) {
  const std::vector<fs::path> files = byte_inputs(harness, seeds);
  ASSERT_FALSE(files.empty()) << "no inputs for " << harness;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = read_file(file);
    run_case(std::span<const uint8_t>(bytes));
  }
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
