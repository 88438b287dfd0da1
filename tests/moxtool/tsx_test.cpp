/*
 * Checks that tileset markup survives writing and reading, and that markup laid out differently is
 * read as well. One sample tileset feeds the tests that go through write_tsx and read_tsx, while
 * literal texts stand for files saved by another program or broken ones. The digest test passes a
 * read result on to with_pixels_digest together with its text. Tests of good markup assert that
 * the read succeeded before they look at fields, so a failure shows the reader's own reason.
 */
#include "formats/tsx.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

// The sizes agree with one another: margin 1, tile 40, spacing 2, tile 40, margin 1 make 84
// across, and three tiles in two columns take two rows, so 84 down too.
Tileset two_tiles() {
  Tileset t;
  t.name = "sheet";
  t.spacing = 2;
  t.margin = 1;
  t.tile_count = 3;
  t.columns = 2;
  t.image_source = "pics/sheet.png";
  t.image_width = 84;
  t.image_height = 84;
  // Place 1 of the three has no entry. The first name holds the five characters that XML has
  // predefined entities for, so a round trip tests them all at once.
  t.tiles = {{0, "A&B\"'<>", 7}, {2, "STONE", 0}};
  return t;
}

TEST(Tsx, WrittenTilesetReadsBackWithEveryField) {
  const Tileset t = two_tiles();
  const TsxReadResult r = read_tsx(write_tsx(t));
  ASSERT_TRUE(r.ok) << r.error;
  const Tileset& b = r.tileset;
  EXPECT_EQ(b.name, "sheet");
  // The sample sets no tile size, so 40 by 40 has to come from the defaults.
  EXPECT_EQ(b.tile_width, 40);
  EXPECT_EQ(b.tile_height, 40);
  EXPECT_EQ(b.spacing, 2);
  EXPECT_EQ(b.margin, 1);
  EXPECT_EQ(b.tile_count, 3);
  EXPECT_EQ(b.columns, 2);
  EXPECT_EQ(b.image_source, "pics/sheet.png");
  EXPECT_EQ(b.image_width, 84);
  EXPECT_EQ(b.image_height, 84);
  // The size is asserted, not just expected, because the lines below index into the vector.
  ASSERT_EQ(b.tiles.size(), 2u);
  EXPECT_EQ(b.tiles[0].id, 0);
  EXPECT_EQ(b.tiles[0].name, "A&B\"'<>");
  EXPECT_EQ(b.tiles[0].palette, 7);
  EXPECT_EQ(b.tiles[1].id, 2);
  EXPECT_EQ(b.tiles[1].name, "STONE");
  EXPECT_EQ(b.tiles[1].palette, 0);
}

TEST(Tsx, NamesAreEscapedInTheMarkup) {
  const std::string text = write_tsx(two_tiles());
  // The written text itself is checked here, since a writer and a reader that both left out
  // escaping could still agree in the round trip.
  EXPECT_NE(text.find("value=\"A&amp;B&quot;&apos;&lt;&gt;\""), std::string::npos) << text;
}

// As Tiled writes a tileset when it saves one again: its own version,
// attributes in another order, a comment, other properties and elements.
TEST(Tsx, BlankPlacesKeepTheirNamesAndTheDigestReadsBack) {
  Tileset t = two_tiles();
  // Place 1 is now both a blank tile and an entry in gone, while place 3 is in gone alone.
  t.tiles.push_back({1, "", 0});
  t.gone = {{1, "TREE", 0}, {3, "WATER", 7}};
  t.pixels_digest = "0123456789abcdef";
  const TsxReadResult r = read_tsx(write_tsx(t));
  ASSERT_TRUE(r.ok) << r.error;
  // Three tiles go in and place 3 adds an element of its own; place 1 must share one element for
  // its blank tile and its old name, or there would be five.
  EXPECT_EQ(r.tileset.tiles.size(), 4u) << "one element for each place";
  ASSERT_EQ(r.tileset.gone.size(), 2u);
  EXPECT_EQ(r.tileset.gone[0].id, 1);
  EXPECT_EQ(r.tileset.gone[0].name, "TREE");
  EXPECT_EQ(r.tileset.gone[0].phase, 0);
  EXPECT_EQ(r.tileset.gone[1].id, 3);
  EXPECT_EQ(r.tileset.gone[1].name, "WATER");
  EXPECT_EQ(r.tileset.gone[1].phase, 7);
  EXPECT_EQ(r.tileset.pixels_digest, "0123456789abcdef");
}

TEST(Tsx, TheDigestIsReplacedInPlaceWhereTiledPutIt) {
  // As Tiled saves it again: the tileset's properties before the image,
  // and elements of its own.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<tileset version=\"1.10\" name=\"s\" tilewidth=\"40\" tileheight=\"40\" "
      "tilecount=\"1\" columns=\"1\">\n"
      " <properties>\n  <property name=\"pixels_digest\" value='00000000000000aa'/>\n"
      " </properties>\n"
      " <image source=\"s.png\" width=\"40\" height=\"40\"/>\n"
      " <tile id=\"0\"><properties><property name=\"name\" value=\"A\"/></properties>"
      "<objectgroup/></tile>\n"
      "</tileset>\n";
  // The digest's value stands in single quotes here, so reading and replacing must cope with
  // either kind of quote.
  const TsxReadResult r = read_tsx(text);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.tileset.pixels_digest, "00000000000000aa");
  std::string want = text;
  // Old and new digest are both 16 characters, and the whole text is compared, so a change to any
  // other byte, such as rewritten quotes or a dropped objectgroup, fails the test.
  want.replace(want.find("00000000000000aa"), 16, "ffffffffffffffff");
  EXPECT_EQ(with_pixels_digest(text, r, "ffffffffffffffff"), want);
}

TEST(Tsx, TiledsOwnSavingIsRead) {
  const char* text =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<!-- saved by hand -->\n"
      "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"s\" tilewidth=\"40\" "
      "tileheight=\"40\" tilecount=\"2\" columns=\"2\">\n"
      " <editorsettings><export target=\"x\" format=\"y\"/></editorsettings>\n"
      " <image source=\"s.png\" width=\"80\" height=\"40\"/>\n"
      " <tile id=\"1\" type=\"wall\">\n"
      "  <properties>\n"
      "   <property name=\"solid\" type=\"bool\" value=\"true\"/>\n"
      "   <property name='name' value='&#x42;RICK'/>\n"
      "  </properties>\n"
      "  <animation><frame tileid=\"0\" duration=\"100\"/></animation>\n"
      " </tile>\n"
      "</tileset>\n";
  const TsxReadResult r = read_tsx(text);
  ASSERT_TRUE(r.ok) << r.error;
  // The text has no spacing attribute, and a missing one reads as 0.
  EXPECT_EQ(r.tileset.spacing, 0);
  // tilecount says 2, but the text has one tile element, and the reader must not make up the
  // other.
  ASSERT_EQ(r.tileset.tiles.size(), 1u);
  EXPECT_EQ(r.tileset.tiles[0].id, 1);
  // The character reference &#x42; is "B". The name also comes after another property, so the
  // reader must pick it by its name and not by its position.
  EXPECT_EQ(r.tileset.tiles[0].name, "BRICK");
}

TEST(Tsx, BadMarkupGivesAReason) {
  // Some of these texts are wrong in more than one way: the one with &nbsp; has no tile height
  // either. The test therefore asks for some reason, not for a certain one.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"a map, not a tileset", "<map width=\"1\"/>"},
      {"no tile size", "<tileset tilecount=\"1\" columns=\"1\"><image source=\"a\"/></tileset>"},
      {"size not a number",
       "<tileset tilewidth=\"4x\" tileheight=\"40\" tilecount=\"1\" columns=\"1\"/>"},
      {"no image", "<tileset tilewidth=\"40\" tileheight=\"40\" tilecount=\"1\" columns=\"1\"/>"},
      {"unclosed",
       "<tileset tilewidth=\"40\" tileheight=\"40\" tilecount=\"1\" columns=\"1\"><image "
       "source=\"a\"/>"},
      {"mismatched",
       "<tileset tilewidth=\"40\" tileheight=\"40\" tilecount=\"1\" columns=\"1\">"
       "<image source=\"a\"/></tile>"},
      {"unknown entity", "<tileset name=\"&nbsp;\" tilewidth=\"40\"/>"},
      {"unfinished comment", "<!-- <tileset"},
      {"attribute without quotes", "<tileset tilewidth=40/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TsxReadResult r = read_tsx(c.text);
    // These are expectations and not assertions, so one accepted text doesn't hide the cases after
    // it.
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace mox
