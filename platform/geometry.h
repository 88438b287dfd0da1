#pragma once

namespace mox {

struct Point {
  int x = 0;
  int y = 0;
};

// A rectangle of screen pixels, both corners included; the default one is
// empty.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;

  constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  constexpr Point origin() const { return {x1, y1}; }
  constexpr bool empty() const { return x2 < x1 || y2 < y1; }
  bool operator==(const Rect&) const = default;
};

}  // namespace mox
