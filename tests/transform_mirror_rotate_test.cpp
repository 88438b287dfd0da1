/*
 * Types the mirror and quarter-turn keys into a scripted editor run and compares the resulting
 * tile, grid and slot name with expected values. TransformRun plays its whole script in its
 * constructor, so tests using it see only the end state. The naming test builds its own CanvasRun
 * because it must look between key presses.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/canvas_test_support.h"

namespace mox::test {
namespace {

// M and R, key by key, as the tile's own operations do them.
Tile transformed(Tile t, const std::string& keys) {
  // Keys apply from left to right and anything but 'M' counts as a turn: MR takes a pixel from (0,
  // 0) to (39, 0), then to (39, 39).
  for (char k : keys) t = k == 'M' ? mirror(t) : turn_clockwise(t);
  return t;
}

// Slot 7 holds `picture`, its neighbour 8 another; then the keys.
struct TransformRun {
  TransformRun(const Tile& picture, const std::string& keys) : picture(picture) {
    r.at(0, [this] {
      r.put_slot(7, this->picture);
      r.put_slot(8, neighbour);
    });
    Script s;
    s.press('7').type(keys);
    r.go(s);
    r.finish();
  }

  Tile picture;
  Tile neighbour = random_tile(99);
  CanvasRun r;
};

TEST(MirrorRotate, ASingleRedPixelGoesRoundTheCorners) {
  struct Case {
    const char* keys;
    int x, y;
  };
  const Case cases[] = {{"R", 39, 0}, {"RR", 39, 39}, {"RRR", 0, 39}, {"RRRR", 0, 0},
                        {"M", 39, 0}, {"MM", 0, 0},   {"rm", 0, 0},   {"RM", 0, 0}};
  Tile red;
  red.at(0, 0) = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TransformRun t(red, c.keys);
    Tile want;
    want.at(c.x, c.y) = 4;
    EXPECT_TRUE(same_tile(t.r.current_tile(), want));
    EXPECT_TRUE(grid_shows(t.r.run.screen, want));
  }
}

TEST(MirrorRotate, TransformsMatchTheirDefinitionOnAnyPicture) {
  const char* const cases[] = {"M", "R", "RR", "RRR", "MR", "RM", "MM", "RRRR", "MRMR"};
  const Tile start = random_tile(31);
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    TransformRun t(start, keys);
    const Tile want = transformed(start, keys);
    EXPECT_TRUE(same_tile(t.r.current_tile(), want));
    EXPECT_TRUE(grid_shows(t.r.run.screen, want));
    EXPECT_TRUE(slot_shows(t.r.run.screen, 8, t.neighbour, 7));
    EXPECT_TRUE(grid_frame_intact(t.r.run.screen));
  }
}

// A picture that mirrors onto itself.
Tile symmetric() {
  Tile t = random_tile(41);
  for (int y = 0; y < 40; ++y) {
    // The source column 39 - x stays within 0 to 19, so no overwritten pixel is read: column 20
    // copies 19 and column 39 copies 0.
    for (int x = 20; x < 40; ++x) t.at(x, y) = t.at(39 - x, y);
  }
  return t;
}

TEST(MirrorRotate, MirrorTakesTheSlotsNameRotateKeepsIt) {
  CanvasRun r;
  // Mirroring leaves this picture's pixels unchanged, so a lost name comes from the key itself and
  // not from a changed tile.
  const Tile picture = symmetric();
  r.at(0, [&] {
    r.put_slot(7, picture);
    r.run.editor.SlotTable[7].name = "SEVEN";
    r.run.editor.CurrentFileName = "WORK";
  });
  Script s;
  s.press('7').press('R');
  // Taken before the other three turns join the script, so the hook looks after one R; four turns
  // restore the picture for the mirror check.
  const int turned = next_pass(s);
  s.press('R').press('R').press('R');
  r.at(turned, [&] {
    EXPECT_EQ(r.run.editor.SlotTable[7].name, "SEVEN");
    EXPECT_TRUE(name_field_shows(r.run.screen, "SEVEN"));
  });
  s.press('M');
  const int mirrored = next_pass(s);
  r.at(mirrored, [&] {
    EXPECT_TRUE(same_tile(r.current_tile(), picture));
    EXPECT_EQ(r.run.editor.SlotTable[7].name, "");
    // The field names the slot, which has no name now.
    EXPECT_TRUE(name_field_shows(r.run.screen, ""));
  });
  // Leaving the slot and returning shows that the empty name lasts.
  s.press('8').press('7');
  r.go(s);
  r.finish();
  EXPECT_TRUE(same_tile(r.current_tile(), picture));
  EXPECT_TRUE(name_field_shows(r.run.screen, ""));
  EXPECT_EQ(r.run.editor.CurrentFileName, "WORK");
}

}  // namespace
}  // namespace mox::test
