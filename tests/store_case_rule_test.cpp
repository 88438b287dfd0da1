// A tile file whose name differs from the catalogue's only in case (copied
// from a disk that does not tell case apart) is the tile of that name for
// every operation: the upkeep keeps its record, loads and browses read it,
// and a save writes it instead of a second file beside it.

#include <gtest/gtest.h>

#include "tests/store_test_support.h"

namespace mox::test {
namespace {

TEST(TileCaseRule, ATileFileInAnotherCaseIsTheTileOfItsName) {
  struct Case {
    const char* what;
    Script script;
  };
  const Case cases[] = {
      {"load by name", Script{}.press('L').press('N').type("stone").press(key::kEnter)},
      {"browse", Script{}.press('L').press('N').press(key::kDown).press(key::kEnter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    const Tile stone = random_tile(11);
    write_file(run.file("STONE.MOX"), tile_file_bytes(stone));
    write_catalogue(run, {{"STONE", 4}});
    EXPECT_EQ(run.run(c.script), 0);
    EXPECT_EQ(catalogue_of(read_file(run.file("moxidx.dat"))),
              (std::vector<std::pair<std::string, int>>{{"STONE", 4}}));
    EXPECT_NE(run.backend.text_log().find("STONE    = found"), std::string::npos);
    EXPECT_TRUE(same_tile(read_slot(run.screen, 7), stone));
  }
}

TEST(TileCaseRule, AltLShowsATileFileInAnotherCase) {
  StoreRun run;
  const Tile stone = random_tile(12);
  write_file(run.file("Stone.Mox"), tile_file_bytes(stone));
  run.run(Script{}.idle(1).press(key::kAltL).type("STONE").press(key::kEnter));
  hide_pointer(run.editor);
  int wrong = 0;
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      wrong += run.screen.get_point(410 + 3 * c, 280 + 3 * r) != stone.at(c, r);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(shows_text(run.screen, "STONE", screen_map::kPreviewName));
}

// Of several spellings the first in byte order counts; the exact one first
// of all.
TEST(TileCaseRule, ASaveWritesTheFileThatIsThere) {
  struct Case {
    std::vector<std::string> files;
    std::string written;
  };
  const Case cases[] = {
      {{"STONE.MOX"}, "STONE.MOX"},
      {{"stone.mox", "Stone.mox"}, "Stone.mox"},
      {{"STONE.MOX", "STONE.mox"}, "STONE.mox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    StoreRun run;
    const Tile old = random_tile(13), drawn = random_tile(14);
    for (const auto& f : c.files) write_file(run.file(f), tile_file_bytes(old));
    run.start_with(drawn);
    run.run(Script{}.idle(1).press('S').type("stone").press(key::kEnter));
    std::vector<std::string> want = c.files;
    // The replaced file is kept there.
    want.push_back(".mox-versions");
    want.push_back("moxidx.dat");
    want.push_back("palettes.dat");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(directory_names(run.dir.path()), want);
    EXPECT_EQ(read_file(run.file(c.written)), tile_file_bytes(drawn));
    for (const auto& f : c.files) {
      if (f != c.written) {
        EXPECT_EQ(read_file(run.file(f)), tile_file_bytes(old)) << f;
      }
    }
  }
}

}  // namespace
}  // namespace mox::test
