/*
 * Reads pixels straight from the Screen buffer and turns them into gtest results, and builds the
 * input scripts that the solo tests feed to an editor. The checks form a chain: shows_picture
 * holds the tile area against a known Tile, while preview_follows_tile and grid_follows_tile hold
 * the copies and the cells against that area, so those two also pass on a wrong picture.
 * paint_sample and sample_picture give one picture twice, as strokes and as pixels, and must
 * change together.
 */
#include "tests/solo_fixture.h"

#include <string>

namespace mox::test {

namespace {

// Rows lie one after another in the buffer, so x must stay below kWidth: a larger one reads from
// the next row.
int at(const Screen& s, int x, int y) {
  return s.pixels()[y * Screen::kWidth + x];
}

std::string where(int x, int y) {
  // Appended, as GCC 12 warns wrongly (-Wrestrict) about "(" + std::string.
  std::string text("(");
  text.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
  return text;
}

}  // namespace

testing::AssertionResult shows_picture(const Screen& s, const Tile& want, int x, int y) {
  int wrong = 0;
  std::string first;
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      if (at(s, x + i, y + j) == want.at(i, j)) continue;
      // Each mismatch is counted, but only the first one is described.
      if (wrong++ == 0) {
        first = "tile pixel (" + std::to_string(i) + ", " + std::to_string(j) + ") is " +
                std::to_string(at(s, x + i, y + j)) + ", wanted " + std::to_string(want.at(i, j));
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

testing::AssertionResult preview_follows_tile(const Screen& s) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      for (int j = 0; j < kTileSize; ++j) {
        for (int i = 0; i < kTileSize; ++i) {
          // Copies sit 40 pixels apart from (411, 151): pixel (0, 0) of copy (2, 1) is at (491,
          // 191).
          const int x = 411 + 40 * c + i, y = 151 + 40 * r + j;
          if (at(s, x, y) != at(s, 411 + i, 151 + j)) {
            return testing::AssertionFailure()
                   << "copy (" << c << ", " << r << ") pixel " << where(x, y) << " is "
                   << at(s, x, y) << ", the tile has " << at(s, 411 + i, 151 + j);
          }
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult grid_follows_tile(const Screen& s) {
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      const int want = at(s, 411 + i, 151 + j);
      // Cell i covers 10 * i + 1 to 10 * i + 10, so cell 39 ends at 400.
      for (int y = 1 + 10 * j; y <= 10 + 10 * j; ++y) {
        for (int x = 1 + 10 * i; x <= 10 + 10 * i; ++x) {
          if (at(s, x, y) != want) {
            return testing::AssertionFailure()
                   << "cell (" << i << ", " << j << ") pixel " << where(x, y) << " is "
                   << at(s, x, y) << ", the tile pixel is " << want;
          }
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult shows_text(const Screen& s, std::string_view text, int x, int y) {
  Screen expected;
  // Drawn at the same place on a fresh screen, so the background counts too and trailing spaces in
  // the text demand blank cells.
  expected.draw_text(kModeReplace, 24, 0, text, x, y);
  const int width = 8 * static_cast<int>(text.size());
  for (int py = y; py < y + 14; ++py) {
    for (int px = x; px < x + width; ++px) {
      if (at(s, px, py) != at(expected, px, py)) {
        return testing::AssertionFailure() << "\"" << text << "\" differs at " << where(px, py)
                                           << " (character " << (px - x) / 8 << ")";
      }
    }
  }
  return testing::AssertionSuccess();
}

Script paint(int i, int j) {
  const int x = 10 * i + 5, y = 10 * j + 5;
  return Script{}.move(x, y).click(x, y);
}

Script paint_row(int j) {
  std::vector<std::pair<int, int>> points;
  // One point inside each cell, so no cell depends on how a drag fills the gap between two points.
  for (int i = 0; i < kTileSize; ++i) points.emplace_back(10 * i + 5, 10 * j + 5);
  return Script{}.move(5, 10 * j + 5).drag(points);
}

// Changes the caller's script and returns that same script, not a copy.
Script& park(Script& s) {
  return s.move(600, 300).idle(1);
}

Tile sample_picture() {
  Tile p{};
  for (int i = 0; i < kTileSize; ++i) p.at(i, 0) = 5;
  p.at(3, 7) = 9;
  p.at(39, 20) = 200;
  p.at(0, 39) = 130;
  return p;
}

Script paint_sample() {
  Script s = pick(5);
  s.append(paint_row(0)).append(pick(9)).append(paint(3, 7));
  s.append(pick(200)).append(paint(39, 20)).append(pick(130)).append(paint(0, 39));
  return s;
}

Tile striped_picture() {
  Tile p{};
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) p.at(i, j) = static_cast<uint8_t>((7 * i + 3 * j) % 256);
  }
  return p;
}

}  // namespace mox::test
