#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "model/screen_map.h"
#include "tests/harness.h"

// Small helpers shared by the colour tests.
namespace mox::test::colour {

using mox::test::pick;
using mox::test::strip_point;

// The display's colour registers as they stand.
inline std::vector<uint8_t> registers(const Screen& s) {
  return std::vector<uint8_t>(s.registers(), s.registers() + 768);
}

// The screen pixels as they stand.
inline std::vector<uint8_t> pixels(const Screen& s) {
  return std::vector<uint8_t>(s.pixels(), s.pixels() + Screen::kWidth * Screen::kHeight);
}

// Whether the screen shows `text` as a status text at (x, y) and nothing
// else in the first `cells` character cells from there: a longer text drawn
// before must have left no trace. Only the top `rows` pixel rows are looked
// at, for labels whose last row another text overlaps.
inline bool shows_only(const Screen& s, int x, int y, std::string_view text, int cells,
                       int rows = 14) {
  Screen expected;
  expected.draw_text(kModeReplace, 24, 0, text, x, y);
  for (int py = y; py < y + rows; ++py) {
    for (int px = x; px < x + 8 * cells; ++px) {
      if (s.get_point(px, py) != expected.get_point(px, py)) return false;
    }
  }
  return true;
}
inline bool shows_only(const Screen& s, Point at, std::string_view text, int cells, int rows = 14) {
  return shows_only(s, at.x, at.y, text, cells, rows);
}

// A library of `records` copies of the test palette 1, with some entries
// set to given colours, for tests that need known colours.
struct Entry {
  int index;
  uint8_t red, green, blue;
};
inline std::vector<uint8_t> library_with(const std::vector<Entry>& entries, int records = 1) {
  std::vector<uint8_t> one = test_palette_library(1);
  for (const Entry& en : entries) {
    one[3 * en.index] = en.red;
    one[3 * en.index + 1] = en.green;
    one[3 * en.index + 2] = en.blue;
  }
  std::vector<uint8_t> lib;
  for (int i = 0; i < records; ++i) lib.insert(lib.end(), one.begin(), one.end());
  return lib;
}

}  // namespace mox::test::colour
