#pragma once

// A temporary working directory with the default palette library, and the
// tool run in it as a user runs it, its status and printed text kept.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formats/picture.h"
#include "tests/tile_files.h"
#include "tile/tile.h"

namespace mox::test {

using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const std::filesystem::path& p);
void write_bytes(const std::filesystem::path& p, const Bytes& bytes);

// A tile whose indexes differ from pixel to pixel, and one of one colour.
Tile pattern_pixels(int seed = 0);
Tile solid_pixels(uint8_t colour);

// A catalogue of (name, palette) records.
Bytes catalogue_bytes(const std::vector<std::pair<std::string, int>>& records);

// An RGBA picture written with the project's PNG writer.
void write_rgba_png(const std::filesystem::path& p, int w, int h,
                    const std::function<Rgba8(int, int)>& colour);

// The commands a usage text lists: each line under "Commands:" up to the
// blank line, by its first word.
std::vector<std::string> listed_commands(const std::string& usage);

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

class ToolTest : public ::testing::Test {
 protected:
  ToolTest();
  ~ToolTest() override;

  std::filesystem::path dir;    // the working directory (-C)
  std::filesystem::path start;  // where the tool is "started": paths of outputs
  std::filesystem::path at(const std::string& name) const { return dir / name; }
  std::filesystem::path here(const std::string& name) const { return start / name; }

  // Runs moxtool -C DIR ARGS... with relative paths taken from `start`.
  Ran run(std::vector<std::string> args);
  // Runs moxtool ARGS... as if started in `from`, without -C.
  static Ran run_in(const std::filesystem::path& from, const std::vector<std::string>& args);

  void add_tile(const std::string& name, const Tile& tile, int palette);
  void catalogue(const std::vector<std::pair<std::string, int>>& records);
  // Palette n of the library as the editors store it.
  std::array<uint8_t, 768> palette(int n) const;
  // The names of the files in a directory, for "nothing else was written".
  static std::vector<std::string> files_in(const std::filesystem::path& d);

 private:
  std::filesystem::path root_;
};

}  // namespace mox::test
