/*
 * Supplies the files that the tests work on: a temporary directory, made-up palettes and
 * whole-file reading and writing. The palette bytes come from one formula, so a test can work out
 * any entry without reading it back.
 */
#include "tests/harness.h"

#include <fstream>
#include <random>

namespace mox::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("mox-test-" + std::to_string(rd()));
    // False means that the name is already taken, so another number is drawn; other failures
    // throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Without owner rights on the directory, remove_all could not empty it. The error code keeps the
  // destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

uint8_t test_palette_byte(int palette, int colour, int component) {
  if (colour == 0) return 0;
  if (colour == 24) return 63;
  // Palette 2, colour 10 gives 12, 13, 14 for its three components.
  return static_cast<uint8_t>((colour + palette + component) % 64);
}

std::vector<uint8_t> test_palette(int n) {
  std::vector<uint8_t> p;
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) p.push_back(test_palette_byte(n, i, c));
  }
  return p;
}

std::vector<uint8_t> test_palette_library(int palettes) {
  std::vector<uint8_t> bytes;
  for (int n = 1; n <= palettes; ++n) {
    const std::vector<uint8_t> p = test_palette(n);
    bytes.insert(bytes.end(), p.begin(), p.end());
  }
  return bytes;
}

void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mox::test
