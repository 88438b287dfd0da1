/*
 * Works out which parts of the window must be sent again after pixels or palette colours change.
 * reset() takes a whole frame and collects the set of indexes in each square. update() then marks
 * squares as dirty, by comparing pixels and by testing the sets against the changed colours, and
 * joins the marked squares into rectangles. Both leave the kept copy and the sets in step, which
 * the next update() relies on.
 */
#include "platform/sdl/damage.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace mox::sdl {

namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;
constexpr int kSide = ShownScreen::kDamageSquare;
constexpr int kSquares = kW / kSide;
constexpr int kSquareRows = kH / kSide;
// A remainder would leave pixels at the right or bottom edge in no square, and their changes
// unseen.
static_assert(kW % kSide == 0 && kH % kSide == 0);

}  // namespace

ChangedColours changed_colours(const ColourTable& before, const ColourTable& after) {
  ChangedColours c{};
  for (size_t i = 0; i < 256; ++i) c[i] = before[i] != after[i];
  return c;
}

ShownScreen::ShownScreen()
    : shown_(static_cast<size_t>(kW) * kH, 0),
      colours_(static_cast<size_t>(kSquares) * kSquareRows),
      dirty_(colours_.size(), 0) {}

// Squares are numbered row by row: with 40 to a row, square 85 is column 5 of row 2, so its corner
// is at (80, 32).
void ShownScreen::collect_colours(int square) {
  ColourSet set{};
  const int x = square % kSquares * kSide;
  const int y = square / kSquares * kSide;
  for (int row = y; row < y + kSide; ++row) {
    const uint8_t* p = shown_.data() + row * kW + x;
    // One bit for each index, 64 to a word: index 200 sets bit 8 of word 3.
    for (int i = 0; i < kSide; ++i) set[p[i] >> 6] |= uint64_t{1} << (p[i] & 63);
  }
  colours_[static_cast<size_t>(square)] = set;
}

void ShownScreen::reset(const uint8_t* pixels) {
  std::memcpy(shown_.data(), pixels, shown_.size());
  for (int s = 0; s < kSquares * kSquareRows; ++s) collect_colours(s);
}

void ShownScreen::update(const uint8_t* pixels, bool pixels_changed, const ChangedColours& changed,
                         std::vector<Rect>& out) {
  std::fill(dirty_.begin(), dirty_.end(), 0);
  // Squares whose indexes changed: they take the new ones and their sets are
  // collected again.
  if (pixels_changed) {
    for (int sy = 0; sy < kSquareRows; ++sy) {
      for (int y = sy * kSide; y < (sy + 1) * kSide; ++y) {
        const uint8_t* a = shown_.data() + y * kW;
        const uint8_t* b = pixels + y * kW;
        // Most of the saving is here: an equal pixel row is passed over with one compare.
        if (std::memcmp(a, b, kW) == 0) continue;
        for (int sx = 0; sx < kSquares; ++sx) {
          if (std::memcmp(a + sx * kSide, b + sx * kSide, kSide) != 0) {
            dirty_[static_cast<size_t>(sy * kSquares + sx)] = 1;
          }
        }
      }
    }
    // Copying waits until the marking is done, so that the compare above sees the old pixels
    // throughout.
    for (int s = 0; s < kSquares * kSquareRows; ++s) {
      if (!dirty_[static_cast<size_t>(s)]) continue;
      const int x = s % kSquares * kSide;
      const int y = s / kSquares * kSide;
      for (int row = y; row < y + kSide; ++row) {
        std::memcpy(shown_.data() + row * kW + x, pixels + row * kW + x, kSide);
      }
      collect_colours(s);
    }
  }
  // Squares that show a colour that changed.
  ColourSet wanted{};
  for (int i = 0; i < 256; ++i) {
    if (changed[static_cast<size_t>(i)])
      wanted[static_cast<size_t>(i >> 6)] |= uint64_t{1} << (i & 63);
  }
  // With no colour changed there is nothing to look for in the sets.
  if ((wanted[0] | wanted[1] | wanted[2] | wanted[3]) != 0) {
    for (size_t s = 0; s < colours_.size(); ++s) {
      const ColourSet& c = colours_[s];
      if (((c[0] & wanted[0]) | (c[1] & wanted[1]) | (c[2] & wanted[2]) | (c[3] & wanted[3])) !=
          0) {
        dirty_[s] = 1;
      }
    }
  }

  // Runs of dirty squares in each row of squares; a run under an open
  // rectangle of the same columns extends it downwards.
  std::array<int, kSquares> open{};
  open.fill(-1);
  for (int sy = 0; sy < kSquareRows; ++sy) {
    const uint8_t* dirty = dirty_.data() + sy * kSquares;
    std::array<int, kSquares> next_open{};
    next_open.fill(-1);
    for (int sx = 0; sx < kSquares;) {
      if (!dirty[sx]) {
        ++sx;
        continue;
      }
      int end = sx;
      while (end + 1 < kSquares && dirty[end + 1]) ++end;
      const int x2 = (end + 1) * kSide - 1;
      const int y2 = (sy + 1) * kSide - 1;
      const int index = open[static_cast<size_t>(sx)];
      // Both edges must match. Squares 2 to 4 dirty in rows 0 and 1 give one rectangle (32, 0) to
      // (79, 31); if row 1 ran to square 5 it would start its own.
      if (index >= 0 && out[static_cast<size_t>(index)].x2 == x2) {
        out[static_cast<size_t>(index)].y2 = y2;
        next_open[static_cast<size_t>(sx)] = index;
      } else {
        next_open[static_cast<size_t>(sx)] = static_cast<int>(out.size());
        out.push_back(Rect{sx * kSide, sy * kSide, x2, y2});
      }
      sx = end + 1;
    }
    // Only runs of this row carry over, so a clean row in between ends a rectangle.
    open = next_open;
  }
}

}  // namespace mox::sdl
