#include "platform/sdl/damage.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace mox::sdl {

namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;
constexpr int kSquares = kW / kDamageSquare;
constexpr int kSquareRows = kH / kDamageSquare;
static_assert(kW % kDamageSquare == 0 && kH % kDamageSquare == 0);

// The changed colours as one range of indexes lo..hi that a loop can test
// without a table, plus whether every index in it changed. A cycling step
// changes one run of indexes, so the range is usually exact.
struct ColourRange {
  int lo = 256;
  int hi = -1;
  bool exact = true;
};

ColourRange range_of(const ChangedColours& changed) {
  ColourRange r;
  for (int i = 0; i < 256; ++i) {
    if (!changed[static_cast<size_t>(i)]) continue;
    r.lo = std::min(r.lo, i);
    r.hi = i;
  }
  for (int i = r.lo; i <= r.hi; ++i) r.exact = r.exact && changed[static_cast<size_t>(i)];
  return r;
}

// Whether any pixel of a square's row must be sent again. Written as one
// pass of plain arithmetic so that the compiler can vectorise it.
bool span_damaged(const uint8_t* a, const uint8_t* b, const ColourRange& range,
                  const ChangedColours& changed) {
  constexpr int n = kDamageSquare;
  const auto lo = static_cast<uint8_t>(range.lo);
  const auto width = static_cast<uint8_t>(range.hi - range.lo);
  const bool any_colour = range.hi >= range.lo;
  unsigned hit = 0;
  unsigned in_range = 0;
  for (int i = 0; i < n; ++i) {
    hit |= static_cast<unsigned>(a[i] != b[i]);
    in_range |= static_cast<unsigned>(static_cast<uint8_t>(b[i] - lo) <= width);
  }
  if (hit != 0) return true;
  if (!any_colour || in_range == 0) return false;
  if (range.exact) return true;
  for (int i = 0; i < n; ++i) {
    if (changed[b[i]]) return true;
  }
  return false;
}

}  // namespace

ChangedColours changed_colours(const ColourTable& before, const ColourTable& after) {
  ChangedColours c{};
  for (size_t i = 0; i < 256; ++i) c[i] = before[i] != after[i];
  return c;
}

void find_damage_rects(const uint8_t* before, const uint8_t* after, const ChangedColours& changed,
                       std::vector<Rect>& out) {
  const ColourRange range = range_of(changed);
  const bool colours = range.hi >= range.lo;
  // Rectangles still growing downwards, by their first square column.
  std::array<int, kSquares> open{};
  open.fill(-1);
  for (int sy = 0; sy < kSquareRows; ++sy) {
    const int y1 = sy * kDamageSquare;
    const int y2 = y1 + kDamageSquare - 1;
    std::array<bool, kSquares> dirty{};
    bool any = false;
    for (int y = y1; y <= y2; ++y) {
      const uint8_t* a = before + y * kW;
      const uint8_t* b = after + y * kW;
      if (!colours && std::memcmp(a, b, kW) == 0) continue;
      for (int sx = 0; sx < kSquares; ++sx) {
        if (dirty[static_cast<size_t>(sx)]) continue;
        const int x = sx * kDamageSquare;
        if (span_damaged(a + x, b + x, range, changed)) {
          dirty[static_cast<size_t>(sx)] = true;
          any = true;
        }
      }
    }
    // Runs of dirty squares in this row; a run under an open rectangle of
    // the same columns extends it, any other open rectangle is finished.
    std::array<int, kSquares> next_open{};
    next_open.fill(-1);
    for (int sx = 0; any && sx < kSquares;) {
      if (!dirty[static_cast<size_t>(sx)]) {
        ++sx;
        continue;
      }
      int end = sx;
      while (end + 1 < kSquares && dirty[static_cast<size_t>(end + 1)]) ++end;
      const int x1 = sx * kDamageSquare;
      const int x2 = (end + 1) * kDamageSquare - 1;
      const int index = open[static_cast<size_t>(sx)];
      if (index >= 0 && out[static_cast<size_t>(index)].x2 == x2) {
        out[static_cast<size_t>(index)].y2 = y2;
        open[static_cast<size_t>(sx)] = -1;
        next_open[static_cast<size_t>(sx)] = index;
      } else {
        next_open[static_cast<size_t>(sx)] = static_cast<int>(out.size());
        out.push_back(Rect{x1, y1, x2, y2});
      }
      sx = end + 1;
    }
    open = next_open;
  }
}

}  // namespace mox::sdl
