/*
 * Passes tiles between the two editors through one shared directory: solo saves SOLO, edit loads
 * it and saves EDIT, and solo loads that. Each editor lives in its own block, so it is gone before
 * the next one starts and only the files carry over.
 */
#include <gtest/gtest.h>

#include "canvas/pointer.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

Script save_as(const std::string& name) {
  return Script{}.press('S').type(name).press(key::kEnter);
}

TEST(SoloWithEdit, TilesGoBothWaysAndTheFilesAgree) {
  TempDir dir;
  // RunIn writes no palette library itself, and a start without one returns 1.
  write_file(dir.path() / "palettes.dat", test_palette_library());
  {
    RunIn<SoloEdition> solo(dir.path());
    solo.run(paint_sample().append(save_as("SOLO")));
  }
  {
    RunIn<EditEdition> edit(dir.path());
    // C empties the tile before the load, so the picture seen afterwards comes from SOLO.mox and
    // not from the strokes.
    edit.run(paint_sample()
                 .append(save_as("EDIT"))
                 .press('C')
                 .press('L')
                 .press('N')
                 .type("SOLO")
                 .press(key::kEnter));
    EXPECT_TRUE(shows_picture(edit.screen, sample_picture()));
  }
  {
    RunIn<SoloEdition> solo(dir.path());
    solo.run(Script{}.press('L').type("EDIT").press(key::kEnter));
    EXPECT_TRUE(shows_picture(solo.screen, sample_picture()));
    EXPECT_TRUE(preview_follows_tile(solo.screen));
    EXPECT_TRUE(grid_follows_tile(solo.screen));
  }
  auto a = read_file(dir.path() / "SOLO.mox");
  auto b = read_file(dir.path() / "EDIT.mox");
  // The sizes must be right before bytes 1 to 4 are indexed.
  ASSERT_EQ(a.size(), 1611u);
  ASSERT_EQ(b.size(), 1611u);
  // Bytes 1 to 4 are the two address words, which no reader uses.
  for (size_t i : {1u, 2u, 3u, 4u}) a[i] = b[i] = 0;
  EXPECT_TRUE(a == b);
}

}  // namespace
}  // namespace mox::test
