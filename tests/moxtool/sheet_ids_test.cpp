// A map drawn on a sheet names tiles by their ids: regenerating the sheet
// and its tileset must leave every id on the tile it was.
#include <gtest/gtest.h>

#include "formats/png_read.h"
#include "formats/tsx.h"
#include "moxtool/sheet_places.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

// Builds the tileset of an earlier run by hand. The count is given apart from the tiles so that it
// can exceed them: ids below it that no tile names are blank places.
Tileset earlier(int count, std::vector<TilesetTile> tiles) {
  Tileset t;
  t.tile_count = count;
  t.columns = 4;
  t.tiles = std::move(tiles);
  return t;
}

TEST(SheetPlaces, EarlierIdsStayNewTilesFollowGoneOnesLeaveGaps) {
  // places runs parallel to names: places[i] is the id expected for names[i]. count takes in the
  // blank places, and gone lists the earlier names that the new sheet lacks.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    Tileset before;
    std::vector<int> places;
    int count;
    std::vector<std::string> gone;
  };
  // New tiles are numbered from the earlier count and not from the first gap. With a count of 4
  // and only GRASS at 0, ids 1 to 3 are blank, so NEW gets 4 and the count becomes 5. When A and B
  // both claim id 0, A keeps it and B is placed as a new tile at 1, without being listed as gone.
  const Case cases[] = {
      {"a tile sorted in before the others goes last",
       {"FLOWER", "GRASS", "TREE"},
       earlier(2, {{0, "GRASS", 1}, {1, "TREE", 1}}),
       {2, 0, 1},
       3,
       {}},
      {"a gone tile's place stays blank",
       {"GRASS", "TREE"},
       earlier(3, {{0, "GRASS", 1}, {1, "ROCK", 1}, {2, "TREE", 1}}),
       {0, 2},
       3,
       {"ROCK"}},
      {"blank places, also at the end, are not given to new tiles",
       {"NEW", "GRASS"},
       earlier(4, {{0, "GRASS", 1}}),
       {4, 0},
       5,
       {}},
      {"names as Tiled users type them are taken as the save dialog does",
       {"GRASS"},
       earlier(1, {{0, "grass ", 1}}),
       {0},
       1,
       {}},
      {"one place named twice keeps the first",
       {"A", "B"},
       earlier(1, {{0, "A", 1}, {0, "B", 1}}),
       {0, 1},
       2,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier tileset goes in as a pointer because there may be none; the null case follows
    // the loop.
    const tool::SheetPlaces s = tool::place_tiles(c.names, &c.before);
    EXPECT_EQ(s.place, c.places);
    EXPECT_EQ(s.count, c.count);
    std::vector<std::string> gone;
    for (const auto& g : s.gone) gone.push_back(g.name);
    EXPECT_EQ(gone, c.gone);
  }
  // With no earlier tileset the ids follow the order given, not the alphabet: B gets 0 and A gets
  // 1.
  const tool::SheetPlaces fresh = tool::place_tiles({"B", "A"}, nullptr);
  EXPECT_EQ(fresh.place, (std::vector<int>{0, 1}));
}

class SheetIds : public ToolTest {
 protected:
  Tileset tileset(const std::string& file) {
    const Bytes b = read_bytes(here(file));
    const TsxReadResult r = read_tsx(std::string(b.begin(), b.end()));
    EXPECT_TRUE(r.ok) << r.error;
    return r.tileset;
  }
  // The name each id stands for; "" for a blank place.
  std::vector<std::string> names(const std::string& file) {
    // Starts with one empty name for each id, so places without a tile stay "". at() throws on an
    // id outside the count, which fails the test instead of writing past the vector.
    const Tileset t = tileset(file);
    std::vector<std::string> n(static_cast<size_t>(t.tile_count));
    for (const TilesetTile& tile : t.tiles) n.at(static_cast<size_t>(tile.id)) = tile.name;
    return n;
  }
  // Reads the top left pixel of a place, which is enough to tell solid tiles apart. With 2
  // columns, place 3 is row 1, column 1, so the offset is 40 * width + 40. The column count comes
  // from t.tsx whatever file is passed, so the picture must be the one made together with that
  // tileset.
  uint8_t pixel_of_place(const std::string& file, int place) {
    const PngReadResult r = read_png(read_bytes(here(file)));
    EXPECT_TRUE(r.ok);
    const int columns = tileset("t.tsx").columns;
    return r.picture.pixels[static_cast<size_t>((place / columns) * 40 * r.picture.width +
                                                (place % columns) * 40)];
  }
};

TEST_F(SheetIds, RegeneratedSheetKeepsEveryTileAtItsId) {
  // Each tile has a colour of its own, so a single pixel shows which tile a place holds.
  add_tile("GRASS", solid_pixels(10), 1);
  add_tile("TREE", solid_pixels(20), 1);
  add_tile("WATER", solid_pixels(30), 1);
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "TREE", "WATER"}));

  // FLOWER sorts first in a catalogue that an editor's start sorted; TREE
  // is deleted.
  catalogue({{"FLOWER", 1}, {"GRASS", 1}, {"WATER", 1}});
  // catalogue() replaces the index but touches no tile files, so FLOWER's file has to be written
  // and TREE's removed separately.
  write_bytes(at("FLOWER.mox"), tile_file_bytes(solid_pixels(40)));
  std::filesystem::remove(at("TREE.mox"));
  const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("TREE: not in the sheet any more; its id 1"), std::string::npos) << r.out;
  // FLOWER is first in the catalogue and still gets id 3, the first one past the earlier three,
  // while TREE's id 1 stays empty.
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "", "WATER", "FLOWER"}));
  EXPECT_EQ(pixel_of_place("t.png", 0), 10);
  EXPECT_EQ(pixel_of_place("t.png", 1), 0) << "the blank place";
  EXPECT_EQ(pixel_of_place("t.png", 3), 40);

  // Again: nothing moves, and the blank place is not handed on.
  write_bytes(at("ZEBRA.mox"), tile_file_bytes(solid_pixels(50)));
  // In this round the earlier tileset itself already has the gap at 1, which is a different case
  // from a tile that has just gone. ZEBRA must get 4 and not 1.
  catalogue({{"FLOWER", 1}, {"GRASS", 1}, {"WATER", 1}, {"ZEBRA", 1}});
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "", "WATER", "FLOWER", "ZEBRA"}));

  // unsheet takes the names from the tileset and passes over the gap.
  for (const char* n : {"FLOWER.mox", "GRASS.mox", "WATER.mox", "ZEBRA.mox"}) {
    std::filesystem::remove(at(n));
  }
  // The tile files were removed first so that what is read back below can only come from the
  // sheet. FLOWER and ZEBRA lie beyond the gap, so they would come back with wrong pixels if
  // unsheet counted named tiles instead of using ids.
  const Ran back = run({"unsheet", "t.png", "--tsx", "t.tsx"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(read_bytes(at("FLOWER.mox")), tile_file_bytes(solid_pixels(40)));
  EXPECT_EQ(read_bytes(at("ZEBRA.mox")), tile_file_bytes(solid_pixels(50)));

  // --renumber drops the earlier ids: tiles are numbered from 0 in catalogue order and the gap
  // closes.
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--renumber"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"FLOWER", "GRASS", "WATER", "ZEBRA"}));
}

TEST_F(SheetIds, AnUnreadableEarlierTilesetIsNotOverwrittenUnasked) {
  add_tile("GRASS", solid_pixels(10), 1);
  // Two bytes that do not parse as a tileset, so the ids that a map may rely on cannot be
  // recovered.
  write_bytes(here("t.tsx"), Bytes{'<', 'x'});
  const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--renumber"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(here("t.tsx")), (Bytes{'<', 'x'}));
  // The picture must not be written either: a new sheet beside the old tileset would no longer
  // match its ids.
  EXPECT_FALSE(std::filesystem::exists(here("t.png")));
  // The same command goes through once --renumber gives up the old ids. Without --tsx there are no
  // ids to renumber, so that is a usage error.
  EXPECT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--renumber"}).status, 0);
  EXPECT_EQ(run({"sheet", "-o", "t.png", "--renumber"}).status, 2);
}

}  // namespace
}  // namespace mox::test
