#pragma once

// Shared by the tile store tests: catalogues and tile files written byte by
// byte as the formats lay them out, so that the editor's own reading and
// writing are checked against something independent of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "canvas/grid.h"
#include "tests/canvas_test_support.h"
#include "tests/tile_files.h"

namespace mox::test {

using Bytes = std::vector<uint8_t>;

// One catalogue record: the name padded with spaces to 8 bytes, then the
// palette number as a little-endian word.
inline Bytes catalogue_record(const std::string& name, int palette) {
  Bytes r(name.begin(), name.end());
  r.resize(8, ' ');
  r.push_back(static_cast<uint8_t>(palette & 0xFF));
  r.push_back(static_cast<uint8_t>((palette >> 8) & 0xFF));
  return r;
}

inline Bytes catalogue_bytes(const std::vector<std::pair<std::string, int>>& records) {
  Bytes all;
  for (const auto& [name, palette] : records) {
    Bytes r = catalogue_record(name, palette);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

template <typename Run>
void write_tile(Run& run, const std::string& name, const Tile& t) {
  write_file(run.file(name + ".mox"), tile_file_bytes(t));
}

template <typename Run>
void write_catalogue(Run& run, const std::vector<std::pair<std::string, int>>& records) {
  write_file(run.file("moxidx.dat"), catalogue_bytes(records));
}

// The catalogue as (name field without trailing spaces, palette) pairs.
inline std::vector<std::pair<std::string, int>> catalogue_of(const Bytes& bytes) {
  std::vector<std::pair<std::string, int>> records;
  for (size_t at = 0; at + 10 <= bytes.size(); at += 10) {
    std::string name(bytes.begin() + static_cast<long>(at),
                     bytes.begin() + static_cast<long>(at) + 8);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    records.emplace_back(name, static_cast<int16_t>(bytes[at + 8] | (bytes[at + 9] << 8)));
  }
  return records;
}

// Files in the working directory, to see that a failure leaves no scratch
// file behind. The catalogue's lock file, which stays once made, is left
// out.
inline std::vector<std::string> directory_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != ".moxidx.lock") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A run with work done at chosen keyboard reads, before the read answers.
class StoreRun : public EditorRun<> {
 public:
  explicit StoreRun(bool with_library = true) : EditorRun<>(with_library) {
    backend.on_pass = [this](int pass) {
      auto found = work_.find(pass);
      if (found == work_.end()) return;
      for (auto& w : found->second) w();
    };
  }
  void at(int pass, std::function<void()> work) { work_[pass].push_back(std::move(work)); }

  // The picture in the current slot and the grid, as painting leaves them.
  void start_with(const Tile& t) {
    at(0, [this, t] {
      PointerHidden hidden(editor);
      draw_tile(screen, t, 411, 151);
      redraw_grid_from_slot(editor);
    });
  }

 private:
  std::map<int, std::vector<std::function<void()>>> work_;
};

}  // namespace mox::test
