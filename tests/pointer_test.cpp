#include "canvas/pointer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/harness.h"

namespace mox::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The crosses as they are meant to look, written independently of the code
// that draws them: the small one centred on the hot spot, the large one with
// four solid bars around an empty square one up and left of it.
PixelSet expected_pointer(int x, int y) {
  PixelSet p;
  auto add = [&](int px, int py) {
    if (px >= 0 && px < Screen::kWidth && py >= 0 && py < Screen::kHeight) p.emplace(px, py);
  };
  if (x <= 400 && y <= 400) {
    const int left = x - 12, top = y - 12;
    for (int a = 0; a < 7; ++a) {
      for (int b = 10; b <= 12; ++b) {
        add(left + b, top + a);
        add(left + b, top + 16 + a);
        add(left + a, top + b);
        add(left + 16 + a, top + b);
      }
    }
  } else {
    for (int d : {-3, -2, 2, 3}) {
      add(x, y + d);
      add(x + d, y);
    }
  }
  return p;
}

// Takes the pointer off the screen and returns the pixels it had flipped.
PixelSet pointer_pixels(EditorRun<>& run) {
  std::vector<uint8_t> before(run.screen.pixels(), run.screen.pixels() + 640 * 480);
  toggle_pointer(run.editor);
  PixelSet flipped;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      const int was = before[y * 640 + x];
      if (was != run.pixel(x, y)) {
        EXPECT_EQ(was ^ run.pixel(x, y), 24) << x << "," << y;
        flipped.emplace(x, y);
      }
    }
  }
  return flipped;
}

TEST(Pointer, ImageFollowsThePositionAndIsClippedAtTheEdges) {
  const std::pair<int, int> positions[] = {{200, 200}, {400, 400}, {401, 400}, {400, 401},
                                           {0, 0},     {639, 479}, {5, 470},   {398, 398}};
  for (auto [x, y] : positions) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EditorRun<> run;
    run.run(Script{}.move(x, y).idle(2));
    EXPECT_EQ(run.editor.PointerState, (MouseState{x, y, 0}));
    EXPECT_EQ(pointer_pixels(run), expected_pointer(x, y));
  }
}

TEST(Pointer, TwoTogglesLeaveTheScreenExactlyAsBefore) {
  EditorRun<> run;
  run.run(Script{}.move(405, 160).idle(1));  // over the slot highlight frame
  std::vector<uint8_t> before(run.screen.pixels(), run.screen.pixels() + 640 * 480);
  toggle_pointer(run.editor);
  toggle_pointer(run.editor);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), run.screen.pixels()));
}

TEST(Pointer, ReadOutDrawnUnderThePointerLeavesNoFlippedPixel) {
  // A right click on the R, G, B read-out picks a colour there and redraws
  // the read-out below the pointer; the picture must be as if the pointer
  // had never been there.
  EditorRun<> run;
  run.run(Script{}.move(106, 432).buttons(2).buttons(0).idle(1));
  toggle_pointer(run.editor);
  Screen expected;
  auto number = [](int v) { return readout_text(v); };
  const auto& c = run.editor.CurrentColour;
  expected.draw_text(1, 24, 0, "R   G   B", 80, 415);
  expected.draw_text(1, 24, 0, number(c.red), 70, 428);
  expected.draw_text(1, 24, 0, number(c.green), 102, 428);
  expected.draw_text(1, 24, 0, number(c.blue), 134, 428);
  for (int y = 415; y < 442; ++y) {
    for (int x = 70; x < 166; ++x) {
      ASSERT_EQ(run.pixel(x, y), expected.get_point(x, y)) << x << "," << y;
    }
  }
}

TEST(Pointer, PixelsReadUnderTheHiddenPointerAreThePicture) {
  // The pointer's bars lie on the palette strip; picking reads the strip's
  // own colour, never a flipped one.
  EditorRun<> run;
  run.run(Script{}.click(52, 465, 2).idle(1));
  EXPECT_EQ(run.editor.CurrentColour.index, 10);
}

}  // namespace
}  // namespace mox::test
