// A map drawn on a sheet names tiles by their ids: regenerating the sheet
// and its tileset must leave every id on the tile it was.
#include <gtest/gtest.h>

#include <functional>

#include "formats/png_read.h"
#include "formats/tsx.h"
#include "moxtool/sheet_places.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

// The count is given apart from the tiles, so a case can have ids that no tile names, as blank
// places do.
Tileset earlier(int count, std::vector<TilesetTile> tiles) {
  Tileset t;
  t.tile_count = count;
  t.columns = 4;
  t.tiles = std::move(tiles);
  return t;
}

TEST(SheetPlaces, EarlierIdsStayNewTilesFollowGoneOnesLeaveGaps) {
  // places[i] is the place expected for names[i], and count is the number of places in the new
  // sheet, blank ones included.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    Tileset before;
    std::vector<int> places;
    int count;
    std::vector<std::string> gone;
  };
  // New tiles are numbered from the earlier count on. In the first case GRASS and TREE hold 0 and
  // 1 of 2, so FLOWER gets 2 and the count becomes 3. In the third only id 0 of 4 is named; NEW
  // still gets 4, not 1, as a map may already use the blank ids. In the last A keeps place 0, and
  // B, whose claim to it fails, is placed as a new tile at 1.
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
    const tool::SheetPlaces s = tool::place_tiles(c.names, &c.before);
    EXPECT_EQ(s.place, c.places);
    EXPECT_EQ(s.count, c.count);
    std::vector<std::string> gone;
    for (const auto& g : s.gone) gone.push_back(g.name);
    EXPECT_EQ(gone, c.gone);
  }
  // With no earlier tileset the places follow the order of the names as given. They are not
  // sorted: B gets 0.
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
    const Tileset t = tileset(file);
    std::vector<std::string> n(static_cast<size_t>(t.tile_count));
    // A blank id has no tile, so its entry stays the empty string it was made with. at() throws on
    // an id outside the tile count, which fails the test instead of writing past the vector.
    for (const TilesetTile& tile : t.tiles) n.at(static_cast<size_t>(tile.id)) = tile.name;
    return n;
  }
  uint8_t pixel_of_place(const std::string& file, int place) {
    const PngReadResult r = read_png(read_bytes(here(file)));
    EXPECT_TRUE(r.ok);
    // The columns come from t.tsx whichever picture is named, so the picture has to be one made
    // together with that tileset.
    const int columns = tileset("t.tsx").columns;
    // This is the top left pixel of the place, enough to tell solid tiles apart. With 3 columns,
    // place 4 is in row 1, column 1, so the offset is 40 * width + 40.
    return r.picture.pixels[static_cast<size_t>((place / columns) * 40 * r.picture.width +
                                                (place % columns) * 40)];
  }
};

TEST_F(SheetIds, RegeneratedSheetKeepsEveryTileAtItsId) {
  add_tile("GRASS", solid_pixels(10), 1);
  add_tile("TREE", solid_pixels(20), 1);
  add_tile("WATER", solid_pixels(30), 1);
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "TREE", "WATER"}));

  // FLOWER sorts first in a catalogue that an editor's start sorted; TREE
  // is deleted.
  catalogue({{"FLOWER", 1}, {"GRASS", 1}, {"WATER", 1}});
  write_bytes(at("FLOWER.mox"), tile_file_bytes(solid_pixels(40)));
  std::filesystem::remove(at("TREE.mox"));
  const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("TREE: not in the sheet any more; its id 1"), std::string::npos) << r.out;
  // FLOWER is first in the catalogue but gets id 3, the first one past the earlier three. Id 1
  // stays empty, so a map that used TREE does not suddenly show another tile.
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "", "WATER", "FLOWER"}));
  EXPECT_EQ(pixel_of_place("t.png", 0), 10);
  EXPECT_EQ(pixel_of_place("t.png", 1), 0) << "the blank place";
  EXPECT_EQ(pixel_of_place("t.png", 3), 40);

  // Again: nothing moves, and the blank place is not handed on.
  write_bytes(at("ZEBRA.mox"), tile_file_bytes(solid_pixels(50)));
  catalogue({{"FLOWER", 1}, {"GRASS", 1}, {"WATER", 1}, {"ZEBRA", 1}});
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "", "WATER", "FLOWER", "ZEBRA"}));

  // unsheet takes the names from the tileset and passes over the gap.
  for (const char* n : {"FLOWER.mox", "GRASS.mox", "WATER.mox", "ZEBRA.mox"}) {
    // The tile files go away first, so the bytes compared below can only have come out of the
    // sheet.
    std::filesystem::remove(at(n));
  }
  const Ran back = run({"unsheet", "t.png", "--tsx", "t.tsx"});
  ASSERT_EQ(back.status, 0) << back.err;
  // FLOWER and ZEBRA have the ids 3 and 4, both behind the gap at 1. If the cut closed the gap,
  // each would get the pixels of another place.
  EXPECT_EQ(read_bytes(at("FLOWER.mox")), tile_file_bytes(solid_pixels(40)));
  EXPECT_EQ(read_bytes(at("ZEBRA.mox")), tile_file_bytes(solid_pixels(50)));

  // --renumber gives up the earlier ids: the tiles are numbered in catalogue order and the gap
  // closes.
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--renumber"}).status, 0);
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"FLOWER", "GRASS", "WATER", "ZEBRA"}));
}

TEST_F(SheetIds, AGoneTileTakesItsOldIdWhenItComesBack) {
  add_tile("GRASS", solid_pixels(10), 1);
  add_tile("TREE", solid_pixels(20), 1);
  add_tile("WATER", solid_pixels(30), 1);
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  catalogue({{"GRASS", 1}, {"WATER", 1}});
  std::filesystem::remove(at("TREE.mox"));
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  const Tileset blank = tileset("t.tsx");
  // The tileset itself remembers the tile that left, with its id. ASSERT guards the indexing that
  // follows.
  ASSERT_EQ(blank.gone.size(), 1u);
  EXPECT_EQ(blank.gone[0].id, 1);
  EXPECT_EQ(blank.gone[0].name, "TREE");

  // Another new tile first, then TREE again: TREE is back at 1.
  add_tile("ROCK", solid_pixels(40), 1);
  catalogue({{"GRASS", 1}, {"ROCK", 1}, {"WATER", 1}});
  // ROCK has to take 3, and this run has to carry the note about TREE over into the new tileset,
  // or the next run could not know that 1 belonged to it.
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  add_tile("TREE", solid_pixels(20), 1);
  catalogue({{"GRASS", 1}, {"ROCK", 1}, {"TREE", 1}, {"WATER", 1}});
  const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("not in the sheet"), std::string::npos) << r.out;
  EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "TREE", "WATER", "ROCK"}));
  // Once the tile is back, its entry among the gone ones must go as well.
  EXPECT_TRUE(tileset("t.tsx").gone.empty());
  EXPECT_EQ(pixel_of_place("t.png", 1), 20);
}

TEST_F(SheetIds, AnUnreadableTileIsABlankPlaceNamedOnTheOutput) {
  // spoil damages the given TREE.mox in one way, and said is what the output must then contain.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* said;
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); },
       "TREE.mox: missing; its place (id 1 in t.tsx) is left blank"},
      {"too short",
       [](const std::filesystem::path& p) {
         Bytes b = read_bytes(p);
         // 900 bytes cannot even hold the 1600 pixels of a tile, so the length alone gives the
         // damage away.
         b.resize(900);
         write_bytes(p, b);
       },
       "TREE.mox: damaged"},
      {"not 39 by 39",
       [](const std::filesystem::path& p) {
         Bytes b = read_bytes(p);
         // The length stays right here, so the file can only be refused for what its header says.
         b[7] = 19;
         write_bytes(p, b);
       },
       "TREE.mox: damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    add_tile("GRASS", solid_pixels(10), 1);
    add_tile("TREE", solid_pixels(20), 1);
    add_tile("WATER", solid_pixels(30), 1);
    catalogue({{"GRASS", 1}, {"TREE", 1}, {"WATER", 1}});
    // --renumber makes each pass start from the ids 0, 1 and 2, whatever tileset the pass before
    // it left.
    ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--renumber"}).status, 0);
    c.spoil(at("TREE.mox"));
    const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
    // A tile that cannot be read does not fail the command: the other tiles are still drawn.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    // Two tiles are drawn, but the sheet is three places wide because the blank one counts.
    EXPECT_NE(r.out.find("(2 tiles, 3 by 1)"), std::string::npos) << r.out;
    EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "", "WATER"}));
    EXPECT_EQ(pixel_of_place("t.png", 1), 0);
    // Mended, it is back in its place.
    add_tile("TREE", solid_pixels(20), 1);
    catalogue({{"GRASS", 1}, {"TREE", 1}, {"WATER", 1}});
    // There is no --renumber this time, so TREE can only return to id 1 through what the tileset
    // kept.
    ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
    EXPECT_EQ(names("t.tsx"), (std::vector<std::string>{"GRASS", "TREE", "WATER"}));
  }
  // Without a tileset the sheet still says which place is blank.
  std::filesystem::remove(at("TREE.mox"));
  const Ran plain = run({"sheet", "-o", "p.png"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The message has no id in it here, because no tileset was asked for.
  EXPECT_NE(plain.out.find("TREE.mox: missing; its place is left blank"), std::string::npos)
      << plain.out;
}

// An edit painted on the sheet, as an image editor saves it: one pixel
// another colour, the picture written again.
void paint_on(const std::filesystem::path& png, int x, int y) {
  // The whole picture is read before the same path is written. An ASSERT failing in here ends only
  // this helper, and the calling test runs on.
  const PngReadResult r = read_png(read_bytes(png));
  ASSERT_TRUE(r.ok);
  write_rgba_png(png, r.picture.width, r.picture.height, [&](int px, int py) {
    // Coordinates outside the picture, such as -1 and -1, match no pixel: the file is then written
    // anew with all its colours as they were.
    if (px == x && py == y) return Rgba8{255, 0, 0, 255};
    return r.picture.colour_at(px, py);
  });
}

TEST_F(SheetIds, AnEditedSheetIsNotReplacedUntilTakenIn) {
  add_tile("GRASS", solid_pixels(10), 1);
  add_tile("TREE", solid_pixels(20), 1);
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);
  // Saved again unchanged, in another form (truecolour): not an edit.
  paint_on(here("t.png"), -1, -1);
  // This succeeds without --force although the file was rewritten, so what counts is the colours
  // and not the bytes of the file.
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);

  // x 45 lies in the second cell, 5 pixels in, so this edits TREE at (5,3).
  paint_on(here("t.png"), 45, 3);
  const Bytes edited = read_bytes(here("t.png"));
  const Ran refused = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("t.png: edited since sheet wrote it"), std::string::npos)
      << refused.err;
  // The refusal must leave the painted picture exactly as it was, since it is the only copy of the
  // edit.
  EXPECT_EQ(read_bytes(here("t.png")), edited);

  // unsheet takes the edit in; then sheet may replace the picture.
  const Ran in = run({"unsheet", "t.png", "--tsx", "t.tsx", "--force"});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.out.find("TREE: palette 1, 1 pixel changed index"), std::string::npos) << in.out;
  // The edit is now in TREE.mox as well, so replacing the picture loses nothing and needs no
  // --force.
  EXPECT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx"}).status, 0);

  // --force replaces an edited picture, keeping it as a version.
  paint_on(here("t.png"), 3, 3);
  const Bytes again = read_bytes(here("t.png"));
  ASSERT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--force"}).status, 0);
  EXPECT_NE(read_bytes(here("t.png")), again);
  bool kept = false;
  // The kept version is found by its content, so the test does not depend on how versions are
  // named or sorted into folders.
  for (const auto& e : std::filesystem::recursive_directory_iterator(here(".mox-versions"))) {
    if (e.is_regular_file() && read_bytes(e.path()) == again) kept = true;
  }
  EXPECT_TRUE(kept) << "the edited picture is kept in .mox-versions";
}

TEST_F(SheetIds, AnUnreadableEarlierTilesetIsNotOverwrittenUnasked) {
  add_tile("GRASS", solid_pixels(10), 1);
  // These two bytes cannot be read as a tileset, so the ids in use are unknown, and numbering
  // afresh could move tiles under an existing map.
  write_bytes(here("t.tsx"), Bytes{'<', 'x'});
  const Ran r = run({"sheet", "-o", "t.png", "--tsx", "t.tsx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--renumber"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(here("t.tsx")), (Bytes{'<', 'x'}));
  // The picture is not written either, so the refusal comes before both outputs and they cannot
  // get out of step.
  EXPECT_FALSE(std::filesystem::exists(here("t.png")));
  EXPECT_EQ(run({"sheet", "-o", "t.png", "--tsx", "t.tsx", "--renumber"}).status, 0);
  // --renumber without --tsx has no ids to act on and is a usage error, status 2, unlike the
  // refusal above with 1.
  EXPECT_EQ(run({"sheet", "-o", "t.png", "--renumber"}).status, 2);
}

}  // namespace
}  // namespace mox::test
