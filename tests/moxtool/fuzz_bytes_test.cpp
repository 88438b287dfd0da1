#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/tool_byte_cases.h"

namespace mox {
namespace {

namespace fs = std::filesystem;

// The seeds of a byte-level harness of moxtool's readers and every input
// that ever broke it, under tests/data/fuzz/NAME, replayed as the harness
// runs them.
template <typename Case>
void replay_bytes(const std::string& harness, Case run_case) {
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
  std::vector<fs::path> files;
  for (const fs::path& dir :
       {source / "fuzz" / "corpus" / harness, source / "tests" / "data" / "fuzz" / harness}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no inputs for " << harness;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    run_case(std::span<const uint8_t>(bytes));
  }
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
