// moxtool terrain run as a user runs it: the tiles it writes and catalogues,
// the list it keeps for sheet, and the wang sets sheet --tsx makes of it.

#include <gtest/gtest.h>

#include "formats/terrain_list.h"
#include "tests/moxtool/tool_fixture.h"
#include "tests/seam_fixture.h"

namespace mox::test {
namespace {

// GRASS and STONE share palette 3, so they can be made into a set. SKY is in palette 4 to provoke
// the refusal of mixed palettes.
class TerrainTest : public ToolTest {
 protected:
  TerrainTest() {
    add_tile("GRASS", periodic_tile(11), 3);
    Tile stone = periodic_tile(12);
    // The shift sets the indexes of STONE off from a plain periodic tile. The cast keeps the sum
    // within a byte: 200 would become 264 - 256 = 8.
    for (uint8_t& i : stone.indexes) i = static_cast<uint8_t>(i + 64);
    add_tile("STONE", stone, 3);
    add_tile("SKY", solid_pixels(9), 4);
  }

  Tile tile(const std::string& name) const {
    const Bytes b = read_bytes(at(name + ".mox"));
    Tile t;
    // A tile file is 11 bytes of header and 40 * 40 = 1600 pixels. A file of another length leaves
    // t as constructed, and it is up to the comparison in the test to fail.
    if (b.size() == 1611) std::copy(b.begin() + 11, b.end(), t.indexes.begin());
    return t;
  }

  std::string text(const std::string& name) const {
    const Bytes b = read_bytes(at(name));
    return std::string(b.begin(), b.end());
  }
};

TEST_F(TerrainTest, CornerSetIsSixteenCataloguedTilesFromTheTwoTerrains) {
  const Ran r = run({"terrain", "GRASS", "STONE", "-o", "GS"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "GS00 to GS15: the corner set of GRASS and STONE in palette 3, catalogued; "
            "GS.terrain tells sheet --tsx their terrains\n");
  // The number of a tile says which corners are stone, a bit for each: 0 has none and 15 has all
  // four, so these two must equal their terrains pixel for pixel.
  EXPECT_EQ(tile("GS00"), tile("GRASS"));
  EXPECT_EQ(tile("GS15"), tile("STONE"));
  const auto grass = tile("GRASS").indexes;
  const auto stone = tile("STONE").indexes;
  // Only 1 to 14 mix the terrains; 0 and 15 were compared whole above.
  for (int k = 1; k < 15; ++k) {
    const std::string name = "GS" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    const auto px = tile(name).indexes;
    int from_stone = 0;
    for (size_t p = 0; p < px.size(); ++p) {
      // Each pixel must be taken from one terrain at the same position, with no blended or moved
      // pixels, so that the tiles join up with plain GRASS and STONE.
      ASSERT_TRUE(px[p] == grass[p] || px[p] == stone[p]) << name << " pixel " << p;
      from_stone += px[p] == stone[p];
    }
    // Tile 1 has stone at its top left only: that corner is stone, the
    // opposite one grass.
    if (k == 1) {
      // Pixel 0 is the top left corner and pixel 1599 the bottom right one.
      EXPECT_EQ(px[0], stone[0]);
      EXPECT_EQ(px[1599], grass[1599]);
    }
    EXPECT_GT(from_stone, 0) << name;
    EXPECT_LT(from_stone, 1600) << name;
  }
  const Ran list = run({"list", "--tsv"});
  EXPECT_NE(list.out.find("GS07\t3\tok"), std::string::npos) << list.out;

  const auto terrains = read_terrain_list(text("GS.terrain"));
  ASSERT_TRUE(terrains);
  EXPECT_EQ(terrains->type, "corner");
  ASSERT_EQ(terrains->tiles.size(), 16u);
  ASSERT_EQ(terrains->colours.size(), 2u);
  EXPECT_EQ(terrains->colours[0].name, "GRASS");
  EXPECT_EQ(terrains->colours[1].name, "STONE");
  // Tiled's order: top, top right, right, bottom right, bottom, bottom
  // left, left, top left; 2 is STONE.
  EXPECT_EQ(terrains->tiles[1].second, (WangId{0, 1, 0, 1, 0, 1, 0, 2}));
  // 6 is 2 + 4, the top right and bottom right corners, so entries 1 and 3 are 2. The entries for
  // the edges stay 0 in a corner set.
  EXPECT_EQ(terrains->tiles[6].second, (WangId{0, 2, 0, 2, 0, 1, 0, 1}));
}

TEST_F(TerrainTest, BlobSetHasFortySevenTilesAndABorderOnTheSecondTerrainsSide) {
  const Ran r = run(
      {"terrain", "GRASS", "STONE", "-o", "GB", "--set", "blob", "--border", "200", "--seed", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto terrains = read_terrain_list(text("GB.terrain"));
  ASSERT_TRUE(terrains);
  EXPECT_EQ(terrains->type, "mixed");
  ASSERT_EQ(terrains->tiles.size(), 47u);
  EXPECT_EQ(terrains->tiles.back().first, "GB46");
  // In a mixed set the edges carry a terrain too, so all eight entries of the last tile are 2.
  EXPECT_EQ(terrains->tiles.back().second, (WangId{2, 2, 2, 2, 2, 2, 2, 2}));
  int border = 0;
  for (int k = 0; k < 47; ++k) {
    const std::string name = "GB" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    const auto px = tile(name).indexes;
    for (size_t p = 0; p < 1600; ++p) {
      if (px[p] != 200) continue;
      ++border;
      // The first tile is all grass and has no line between terrains for a border to follow.
      ASSERT_NE(k, 0) << "the grass tile has no border";
    }
  }
  // The set must have more than 10 border pixels a tile on average, which rules out a border that
  // is only drawn here and there.
  EXPECT_GT(border, 47 * 10);
  EXPECT_EQ(tile("GB00"), tile("GRASS"));
  // Equal to STONE in every pixel: the border does not reach the tile that is all stone.
  EXPECT_EQ(tile("GB46"), tile("STONE"));
}

TEST_F(TerrainTest, TheMaskOrTheSeedDecidesTheLineAndTheSameOneGivesTheSameTiles) {
  ASSERT_EQ(run({"terrain", "GRASS", "STONE", "-o", "A", "--seed", "5"}).status, 0);
  ASSERT_EQ(run({"terrain", "GRASS", "STONE", "-o", "B", "--seed", "5"}).status, 0);
  ASSERT_EQ(run({"terrain", "GRASS", "STONE", "-o", "C", "--seed", "6"}).status, 0);
  add_tile("BLOTCH", periodic_tile(30), 3);
  ASSERT_EQ(run({"terrain", "GRASS", "STONE", "-o", "D", "--mask", "BLOTCH"}).status, 0);
  // Tile 05 has stone at two opposite corners, 1 + 4, so the line between the terrains shows in
  // it. Tiles 00 and 15 would be the same for every seed.
  EXPECT_EQ(tile("A05"), tile("B05"));
  EXPECT_NE(tile("A05"), tile("C05"));
  EXPECT_NE(tile("A05"), tile("D05"));
}

TEST_F(TerrainTest, FailuresWriteNothing) {
  // Comparing the list of files before and after a failure shows that no tile or terrain list was
  // left behind.
  const auto before = files_in(dir);
  const Ran palettes = run({"terrain", "GRASS", "SKY", "-o", "GS"});
  EXPECT_EQ(palettes.status, 1);
  EXPECT_EQ(palettes.err,
            "moxtool: GRASS is catalogued with palette 3 and SKY with palette 4: the two terrains "
            "must share a palette\n");
  EXPECT_EQ(files_in(dir), before);

  // One tile in the way is enough to refuse the whole set: the other fifteen must not be written
  // either.
  add_tile("GS07", solid_pixels(1), 3);
  const auto with_one = files_in(dir);
  const Ran taken = run({"terrain", "GRASS", "STONE", "-o", "GS"});
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.err, "moxtool: GS07.mox: exists already; --force replaces the set's tiles\n");
  EXPECT_EQ(files_in(dir), with_one);
  EXPECT_EQ(run({"terrain", "GRASS", "STONE", "-o", "GS", "--force"}).status, 0);
  EXPECT_NE(tile("GS07"), solid_pixels(1));

  // Each line breaks one rule: a terrain missing, no output name, a name too long, an unknown set,
  // a seed together with a mask, and a border of 256, one more than a byte can hold.
  const std::vector<std::vector<std::string>> usage = {
      {"terrain", "GRASS", "-o", "GS"},
      {"terrain", "GRASS", "STONE"},
      {"terrain", "GRASS", "STONE", "-o", "TOOLONG"},
      {"terrain", "GRASS", "STONE", "-o", "GS", "--set", "hex"},
      {"terrain", "GRASS", "STONE", "-o", "GS", "--seed", "1", "--mask", "SKY"},
      {"terrain", "GRASS", "STONE", "-o", "GS", "--border", "256"},
  };
  for (const auto& args : usage) {
    EXPECT_EQ(run(args).status, 2) << args.back();
  }
}

TEST_F(TerrainTest, SheetWritesTheSetsTilesAsAWangSetUnderTheirIds) {
  ASSERT_EQ(run({"terrain", "GRASS", "STONE", "-o", "GS"}).status, 0);
  // The order is deliberately not that of the set: GS03 gets id 1, GS00 id 2 and GS15 id 3, so a
  // number from the set written in place of an id would be noticed.
  const Ran sheet =
      run({"sheet", "GRASS", "GS03", "GS00", "GS15", "-o", "s.png", "--tsx", "s.tsx"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const Bytes b = read_bytes(here("s.tsx"));
  const std::string tsx(b.begin(), b.end());
  const std::string wangsets =
      " <wangsets>\n"
      "  <wangset name=\"GS\" type=\"corner\" tile=\"-1\">\n";
  const size_t sets = tsx.find(wangsets);
  ASSERT_NE(sets, std::string::npos) << tsx;
  EXPECT_NE(tsx.find("name=\"GRASS\" color=\"#", sets), std::string::npos);
  // The colour for GRASS is shown by the tile that is all grass, so it points to id 2.
  EXPECT_NE(tsx.find("\" tile=\"2\" probability=\"1\"/>", sets), std::string::npos) << "GS00's id";
  EXPECT_NE(tsx.find("<wangtile tileid=\"1\" wangid=\"0,2,0,1,0,1,0,2\"/>", sets),
            std::string::npos)
      << "GS03: top left and top right stone";
  EXPECT_NE(tsx.find("<wangtile tileid=\"3\" wangid=\"0,2,0,2,0,2,0,2\"/>", sets),
            std::string::npos);
  // GS15 has the last id, and no wangtile may follow it, although the terrain list names sixteen
  // tiles.
  EXPECT_EQ(tsx.find("<wangtile", tsx.find("tileid=\"3\"", sets) + 1), std::string::npos)
      << "only the set's tiles in the sheet";
  EXPECT_LT(tsx.rfind("</tile>"), sets) << "after the tiles";

  // Without any of the set's tiles, no wang set; a damaged list is passed
  // over with a word.
  write_bytes(at("XX.terrain"), Bytes{'n', 'o'});
  // GS.terrain is still in the folder, but GRASS is only a source of the set and not one of its
  // tiles, so the set is left out.
  const Ran plain = run({"sheet", "GRASS", "-o", "p.png", "--tsx", "p.tsx"});
  EXPECT_EQ(plain.status, 0);
  const Bytes pb = read_bytes(here("p.tsx"));
  EXPECT_EQ(std::string(pb.begin(), pb.end()).find("wangset"), std::string::npos);
  EXPECT_EQ(plain.err,
            "moxtool: XX.terrain: not a terrain set as terrain writes it; left out of the "
            "tileset\n");
}

}  // namespace
}  // namespace mox::test
