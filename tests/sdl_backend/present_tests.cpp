// What the window sends after a change: the rectangles around changed
// indexes and around the pixels of changed colours, checked against a plain
// pixel-by-pixel reference; and the pacing after a wait without a bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/pass_pacer.h"

namespace mox::sdl {
namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

using Frame = std::vector<uint8_t>;
constexpr int kDamageSquare = ShownScreen::kDamageSquare;

// The rectangles a window showing `before` sends to show `after`, checking
// that it then holds `after`.
std::vector<Rect> damage(const Frame& before, const Frame& after, const ChangedColours& changed) {
  ShownScreen shown;
  shown.reset(before.data());
  std::vector<Rect> rects;
  shown.update(after.data(), true, changed, rects);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), shown.pixels()));
  return rects;
}

bool must_send(const Frame& before, const Frame& after, const ChangedColours& changed, int x,
               int y) {
  const size_t i = static_cast<size_t>(y * kW + x);
  return before[i] != after[i] || changed[after[i]];
}

// Every pixel that must be sent lies in exactly one rectangle, rectangles
// keep to the screen, and each square of a rectangle holds such a pixel (so
// nothing unchanged is sent in squares of its own).
void expect_tight_cover(const Frame& before, const Frame& after, const ChangedColours& changed,
                        const char* what) {
  const std::vector<Rect> rects = damage(before, after, changed);
  std::vector<int> covered(static_cast<size_t>(kW * kH), 0);
  for (const Rect& r : rects) {
    ASSERT_FALSE(r.empty()) << what;
    ASSERT_TRUE(r.x1 >= 0 && r.y1 >= 0 && r.x2 < kW && r.y2 < kH) << what;
    for (int sy = r.y1; sy <= r.y2; sy += kDamageSquare) {
      for (int sx = r.x1; sx <= r.x2; sx += kDamageSquare) {
        bool any = false;
        for (int y = sy; y < sy + kDamageSquare; ++y) {
          for (int x = sx; x < sx + kDamageSquare; ++x) {
            ++covered[static_cast<size_t>(y * kW + x)];
            any = any || must_send(before, after, changed, x, y);
          }
        }
        EXPECT_TRUE(any) << what << ": square at " << sx << "," << sy << " sent for nothing";
      }
    }
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int n = covered[static_cast<size_t>(y * kW + x)];
      ASSERT_LE(n, 1) << what << ": rectangles overlap at " << x << "," << y;
      if (must_send(before, after, changed, x, y)) {
        ASSERT_EQ(n, 1) << what << ": pixel " << x << "," << y << " not sent";
      }
    }
  }
}

ChangedColours colours(std::initializer_list<int> indexes) {
  ChangedColours c{};
  for (int i : indexes) c[static_cast<size_t>(i)] = true;
  return c;
}

ChangedColours cycled() {
  ChangedColours c{};
  for (int i = 102; i <= 127; ++i) c[static_cast<size_t>(i)] = true;
  return c;
}

TEST(DamageRects, NothingChangedSendsNothing) {
  const Frame frame(static_cast<size_t>(kW * kH), 7);
  EXPECT_TRUE(damage(frame, frame, ChangedColours{}).empty());
  // A colour that no pixel shows changes nothing on the window.
  EXPECT_TRUE(damage(frame, frame, colours({8, 200})).empty());
}

TEST(DamageRects, OnePixelSendsItsSquare) {
  const Frame before(static_cast<size_t>(kW * kH), 0);
  Frame after = before;
  after[static_cast<size_t>(479 * kW + 639)] = 1;
  const std::vector<Rect> rects = damage(before, after, ChangedColours{});
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect{624, 464, 639, 479}));
}

TEST(DamageRects, AColourChangeSendsOnlyThePixelsOfThatColour) {
  // A band of cycling colours in the grid and in a slot, as a tile shows.
  Frame frame(static_cast<size_t>(kW * kH), 3);
  for (int y = 181; y <= 220; ++y) {
    for (int x = 1; x <= 400; ++x) frame[static_cast<size_t>(y * kW + x)] = 102 + x % 26;
  }
  for (int y = 168; y <= 171; ++y) {
    for (int x = 451; x <= 490; ++x) frame[static_cast<size_t>(y * kW + x)] = 102 + x % 26;
  }
  const std::vector<Rect> rects = damage(frame, frame, cycled());
  // One rectangle for the grid's band, one for the slot's.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{448, 160, 495, 175}));
  EXPECT_EQ(rects[1], (Rect{0, 176, 415, 223}));
  expect_tight_cover(frame, frame, cycled(), "band");
}

TEST(DamageRects, AColourChangeFindsPixelsSentInEarlierFrames) {
  ShownScreen shown;
  Frame frame(static_cast<size_t>(kW * kH), 0);
  shown.reset(frame.data());
  frame[static_cast<size_t>(300 * kW + 300)] = 120;
  std::vector<Rect> rects;
  shown.update(frame.data(), true, ChangedColours{}, rects);
  ASSERT_EQ(rects.size(), 1u);
  // The next frame changes colour 120 only; the pixel moved away from colour
  // 0 and is no longer among its pixels.
  rects.clear();
  shown.update(frame.data(), false, colours({120}), rects);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect{288, 288, 303, 303}));
  frame[static_cast<size_t>(300 * kW + 300)] = 0;
  rects.clear();
  shown.update(frame.data(), true, ChangedColours{}, rects);
  rects.clear();
  shown.update(frame.data(), false, colours({120}), rects);
  EXPECT_TRUE(rects.empty());
}

TEST(DamageRects, CoverAgreesWithThePlainReference) {
  struct Case {
    const char* what;
    int changed_pixels;
    ChangedColours changed;
  };
  const Case cases[] = {
      {"pixels only", 300, ChangedColours{}},
      {"cycled colours only", 0, cycled()},
      {"scattered colours and pixels", 50, colours({0, 5, 130, 255})},
      {"every colour", 0, colours({})},
  };
  std::mt19937 random(15);
  for (Case c : cases) {
    if (std::string(c.what) == "every colour") c.changed.fill(true);
    Frame before(static_cast<size_t>(kW * kH));
    // Mostly colours outside the changed ones, with islands of others.
    for (auto& p : before) p = static_cast<uint8_t>(random() % 400 == 0 ? random() % 256 : 40);
    Frame after = before;
    for (int i = 0; i < c.changed_pixels; ++i) {
      after[random() % after.size()] = static_cast<uint8_t>(random() % 256);
    }
    expect_tight_cover(before, after, c.changed, c.what);
  }
}

TEST(PassPacer, AfterAWaitWithoutBoundPassesCountFromTheInput) {
  PassPacer p(1000);
  p.pay(0);
  ASSERT_TRUE(p.take());
  // An hour without input: the input is owed one pass, not a burst.
  p.restart(3'600'000'000'000);
  EXPECT_TRUE(p.take());
  EXPECT_FALSE(p.take());
  // Then the pace goes on from the input.
  p.pay(3'600'000'000'000 + 5'000'000);
  int passes = 0;
  while (p.take()) ++passes;
  EXPECT_EQ(passes, 5);
}

}  // namespace
}  // namespace mox::sdl
