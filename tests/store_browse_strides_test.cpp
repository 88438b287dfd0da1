/*
 * Checks how the paging keys move through the catalogue while browsing. The first test takes the
 * bare rule, browse_stride_target, through a table of positions; the others press the keys in a
 * running editor. Those use list_many to write tiles and a catalogue whose records can be told
 * apart, and record_shown to find which one is on the screen. Positions count from 1, and 0 stands
 * for no browse yet.
 */
#include <gtest/gtest.h>

#include "store/browse_stride.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

// A page is ten records, held within 1 and the count: PgDn from 21 of 25 would reach 31 and stops
// at 25. A key that would not move gives 0. From a position beyond the end PgUp counts back first
// and is limited afterwards, so 30 leads to 20, but 40 leads to 25 and not 30.
TEST(BrowseStrides, WhereEachKeyLeads) {
  struct Case {
    int key, position, count;
    int want;  // 0: nowhere new
  };
  const Case cases[] = {
      {key::kPageDown, 1, 25, 11},
      {key::kPageDown, 11, 25, 21},
      {key::kPageDown, 21, 25, 25},
      {key::kPageDown, 25, 25, 0},
      {key::kPageUp, 25, 25, 15},
      {key::kPageUp, 15, 25, 5},
      {key::kPageUp, 5, 25, 1},
      {key::kPageUp, 1, 25, 0},
      {key::kHome, 7, 25, 1},
      {key::kHome, 1, 25, 0},
      {key::kEnd, 7, 25, 25},
      {key::kEnd, 25, 25, 0},
      {key::kPageDown, 0, 0, 0},
      {key::kEnd, 0, 0, 0},
      {key::kHome, 0, 0, 0},
      {key::kPageDown, 0, 3, 3},
      {key::kEnd, 0, 3, 3},
      // The catalogue became shorter than where the last browse stopped.
      {key::kPageDown, 30, 25, 0},
      {key::kPageUp, 30, 25, 20},
      {key::kPageUp, 40, 25, 25},
      {key::kEnd, 30, 25, 25},
      {key::kUp, 5, 25, 0},
      {key::kDown, 5, 25, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(browse_stride_target(c.key, c.position, c.count), c.want)
        << "key " << key::scan_code(c.key) << " at " << c.position << " of " << c.count;
  }
}

struct Listed {
  std::string name;
  int palette;
  Tile tile;
};

// 25 records T01 to T25, record n with palette n + 1 and a picture of its own.
std::vector<Listed> list_many(StoreRun& run, int count = 25) {
  std::vector<Listed> listed;
  std::vector<std::pair<std::string, int>> records;
  for (int n = 1; n <= count; ++n) {
    // Two digits for each number keep name order and number order the same, with T09 before T10;
    // this holds up to 99 records.
    const std::string name = (n < 10 ? "T0" : "T") + std::to_string(n);
    // Palette n + 1 is never 1, the number the editor starts with, so a palette that was not
    // switched cannot pass for a record's own.
    listed.push_back({name, n + 1, random_tile(100 + static_cast<unsigned>(n))});
    write_tile(run, name, listed.back().tile);
    records.emplace_back(name, n + 1);
  }
  write_catalogue(run, records);
  return listed;
}

// The record whose tile, name and palette the editor shows, or -1.
int record_shown(StoreRun& run, const std::vector<Listed>& listed) {
  PointerHidden hidden(run.editor);
  for (size_t r = 0; r < listed.size(); ++r) {
    if (read_slot(run.screen, 7) == listed[r].tile &&
        name_field_shows(run.screen, listed[r].name) &&
        run.editor.PaletteNumber == listed[r].palette) {
      return static_cast<int>(r) + 1;
    }
  }
  return -1;
}

TEST(BrowseStrides, PageKeysHomeAndEndShowTheirRecordAsAnArrowStepDoes) {
  StoreRun run;
  const auto listed = list_many(run);
  Script s = Script{}.press('L').press('N').press(key::kDown);
  // This is the pass that reads the first Down, so the record it brings up can be seen one pass
  // later.
  const int first = next_pass(s) - 1;
  const int keys[] = {key::kPageDown, key::kPageDown, key::kPageDown, key::kPageDown,
                      key::kPageUp,   key::kHome,     key::kEnd,      key::kUp,
                      key::kHome,     key::kDown,     key::kPageUp};
  for (int k : keys) s.press(k);
  s.press(key::kEnter);
  std::vector<int> shown;
  // One look more than there are keys: the first, at k = 0, sees what Down showed, and look k sees
  // the result of keys[k - 1].
  for (size_t k = 0; k <= std::size(keys); ++k) {
    run.at(first + 1 + static_cast<int>(k), [&] { shown.push_back(record_shown(run, listed)); });
  }
  // The palette each step leaves is stored, as with the arrows: a mark put
  // on the display before PgUp is found in the library record it left.
  const int before_page_up = first + 5;
  run.at(before_page_up, [&] {
    Palette p{};
    // Three bytes make a colour, so 600 to 602 are colour 200, the only one that the call below
    // sets.
    p[600] = p[601] = p[602] = 50;
    run.screen.palette_set(p, 200, 200);
  });
  run.run(s);
  // In order: Down 1, PgDn 11, 21, 25 and 25 again, PgUp 15, Home 1, End 25, Up 24, Home 1, Down
  // 2, PgUp 1.
  EXPECT_EQ(shown, (std::vector<int>{1, 11, 21, 25, 25, 15, 1, 25, 24, 1, 2, 1}));
  EXPECT_EQ(run.editor.BrowsePosition, 1);
  EXPECT_EQ(run.editor.SlotTable[7].name, "T01");
  EXPECT_EQ(run.editor.PaletteNumber, 2);
  const Bytes library = read_file(run.file("palettes.dat"));
  EXPECT_EQ(library[25 * 768 + 600], 50);  // record 25's palette is number 26
}

TEST(BrowseStrides, AltLPagesThroughThePreviewOnly) {
  StoreRun run;
  const auto listed = list_many(run);
  const Tile mine = random_tile(7);
  run.start_with(mine);
  run.run(Script{}.idle(1).press(key::kAltL).press(key::kDown).press(key::kEnd).press(key::kEnter));
  hide_pointer(run.editor);
  EXPECT_EQ(run.editor.BrowsePosition, 25);
  EXPECT_TRUE(shows_text(run.screen, "T25", screen_map::kPreviewName));
  EXPECT_TRUE(same_tile(read_slot(run.screen, 7), mine));
  // T25 has palette 26, yet the view-only browse leaves the editor's number at 1.
  EXPECT_EQ(run.editor.PaletteNumber, 1);
}

TEST(BrowseStrides, OnAnEmptyCatalogueNothingHappens) {
  StoreRun run;
  write_file(run.file("moxidx.dat"), {});
  run.run(Script{}
              .press('L')
              .press('N')
              .press(key::kDown)
              .press(key::kEnd)
              .press(key::kPageDown)
              .press(key::kHome)
              .press(key::kEnter));
  EXPECT_EQ(run.editor.BrowsePosition, 0);
  EXPECT_EQ(run.editor.PaletteNumber, 1);
  // Paging keys with nowhere to go are silent inside the browser, unlike at the prompt in the next
  // test.
  EXPECT_EQ(run.backend.beeps(), 0);
}

TEST(BrowseStrides, OutsideTheBrowserThePagingKeysAreNoNameKeys) {
  // In the load prompt they beep as other keys outside the name do, and
  // they start no browse.
  StoreRun run;
  // Three records are listed so that a browse, if one were started, would have somewhere to move.
  list_many(run, 3);
  run.run(Script{}.press('L').press('N').press(key::kEnd).press(key::kPageDown).press(key::kEsc));
  EXPECT_EQ(run.editor.BrowsePosition, 0);
  EXPECT_EQ(run.backend.beeps(), 2);
}

}  // namespace
}  // namespace mox::test
