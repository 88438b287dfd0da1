/*
 * Paints cells with the mouse and checks that the nine preview copies and the grid take the
 * colour. The first test uses literal screen positions and does not lean on the fixture's
 * arithmetic; the second paints the whole sample picture.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "canvas/pointer.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

TEST(SoloPaint, CornerCellsReachAllNineCopies) {
  struct Case {
    int i, j;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {0,
       0,
       {{411, 151},
        {451, 151},
        {491, 151},
        {411, 191},
        {451, 191},
        {491, 191},
        {411, 231},
        {451, 231},
        {491, 231}}},
      {39,
       39,
       {{450, 190},
        {490, 190},
        {530, 190},
        {450, 230},
        {490, 230},
        {530, 230},
        {450, 270},
        {490, 270},
        {530, 270}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.i << ", " << c.j);
    // A new editor for each case, so that the marks of the first corner are not counted in the
    // second.
    SoloRun run;
    Script s = pick(5);
    s.append(paint(c.i, c.j));
    run.run(park(s));
    hide_pointer(run.editor);
    for (auto [x, y] : c.pixels) EXPECT_EQ(run.pixel(x, y), 5) << x << ", " << y;
    int painted = 0;
    // The area is the 120 by 120 preview with one pixel around it. Nine coloured pixels in all,
    // with the nine listed ones correct, leave no room for a stray one.
    for (int y = 150; y <= 271; ++y) {
      for (int x = 410; x <= 531; ++x) painted += run.pixel(x, y) != 0;
    }
    EXPECT_EQ(painted, 9);
    EXPECT_TRUE(grid_follows_tile(run.screen));
  }
}

TEST(SoloPaint, StrokesKeepTheCopiesEqual) {
  SoloRun run;
  Script s = paint_sample();
  run.run(park(s));
  hide_pointer(run.editor);
  // Needed beside the other two checks, which would also pass on an empty tile.
  EXPECT_TRUE(shows_picture(run.screen, sample_picture()));
  EXPECT_TRUE(preview_follows_tile(run.screen));
  EXPECT_TRUE(grid_follows_tile(run.screen));
}

}  // namespace
}  // namespace mox::test
