#pragma once

namespace mox {

struct Point {
  int x = 0;
  int y = 0;
};

// A rectangle of screen pixels, both corners included.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  constexpr Point origin() const { return {x1, y1}; }
};

}  // namespace mox
