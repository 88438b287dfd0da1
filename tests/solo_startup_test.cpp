/*
 * Checks the state right after start-up: the empty tile screen, and how a palette number given as
 * argument is taken. The scripts only idle for one pass, so whatever is seen comes from the start
 * itself.
 */
#include <gtest/gtest.h>

#include "canvas/pointer.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

TEST(SoloStartUp, TileScreenWithoutSlotsOrPreviewFrame) {
  SoloRun run;
  run.run(Script{}.idle(1));
  hide_pointer(run.editor);
  // The preview and a ring one pixel wide around it: no highlight frame.
  for (int y = 150; y <= 271; ++y) {
    // Three copies of 40 pixels and one more on either side make 122, which is 410 to 531 across
    // and 150 to 271 down.
    for (int x = 410; x <= 531; ++x) ASSERT_EQ(run.pixel(x, y), 0) << x << ", " << y;
  }
  EXPECT_TRUE(shows_text(run.screen, "Filename =         ", screen_map::kNameField));
  for (int k = 0; k <= 401; ++k) {
    EXPECT_EQ(run.pixel(k, 0), 24);
    EXPECT_EQ(run.pixel(0, k), 24);
    EXPECT_EQ(run.pixel(k, 401), 24);
    EXPECT_EQ(run.pixel(401, k), 24);
  }
  EXPECT_TRUE(grid_follows_tile(run.screen));
}

// A rejected number does not stop the start: the run still returns 0, with palette 1 in use. A
// fraction is rounded, so "2.6" gives 3.
TEST(SoloStartUp, RejectedPaletteNumberBeepsTwice) {
  struct Case {
    const char* argument;
    int beeps;
    int palette;
  };
  // Without an argument the text reads as 0, which is rejected like 0.
  const Case cases[] = {{"0", 2, 1},     {"101", 2, 1}, {"abc", 2, 1}, {"", 2, 1},
                        {"100", 0, 100}, {"1", 0, 1},   {"2.6", 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    SoloRun run;
    EXPECT_EQ(run.run(Script{}.idle(1), c.argument), 0);
    EXPECT_EQ(run.backend.beeps(), c.beeps);
    EXPECT_EQ(run.editor.PaletteNumber, c.palette);
  }
}

TEST(SoloStartUp, NineSlotEditorStaysSilentOnARejectedNumber) {
  EditorRun<> run;
  run.run(Script{}.idle(1), "101");
  EXPECT_EQ(run.backend.beeps(), 0);
  EXPECT_EQ(run.editor.PaletteNumber, 1);
}

}  // namespace
}  // namespace mox::test
