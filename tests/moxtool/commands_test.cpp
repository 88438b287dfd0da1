// Each command's main path in a working directory laid out as the editors
// leave it; the pictures read back with the project's own PNG and GIF
// readers here (other programs' readers check them in CTest).
#include <gif_lib.h>
#include <gtest/gtest.h>

#include "formats/colour_depth.h"
#include "formats/png_read.h"
#include "formats/png_write.h"
#include "formats/tsx.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

// Adds two readers for what the tests compare: a written PNG decoded again, and a library colour
// as a picture shows it. Throughout, at() names a file of the working directory, such as a tile or
// the catalogue, and here() one in the directory the tool is started from, where pictures go.
class Commands : public ToolTest {
 protected:
  Picture png(const std::filesystem::path& p) {
    const PngReadResult r = read_png(read_bytes(p));
    // A failed read is recorded with its reason but does not end the test; the picture is returned
    // as read_png left it.
    EXPECT_TRUE(r.ok) << p << ": " << r.error;
    return r.picture;
  }
  // The library keeps three six-bit parts for each colour, so index 5 is at bytes 15, 16 and 17 of
  // its palette. They are stretched to eight bits as in a picture: a stored 1 becomes 4. The
  // library is read again at each call, so an import made before it counts.
  Rgb8 shown(int palette_number, uint8_t index) {
    const auto p = palette(palette_number);
    return {six_to_eight(p[3 * index]), six_to_eight(p[3 * index + 1]),
            six_to_eight(p[3 * index + 2])};
  }
};

TEST_F(Commands, ListShowsEachRecordAsStored) {
  add_tile("BRICK", pattern_pixels(), 3);
  Bytes cat = read_bytes(at("moxidx.dat"));
  // The second name holds the sequence that clears a terminal. It must be listed with a ? in place
  // of the escape character, and --tsv makes the same change.
  for (uint8_t b : catalogue_bytes({{"GONE", 12}, {"A\x1b[2J", 1}})) cat.push_back(b);
  cat.push_back('X');  // a piece of a record
  write_bytes(at("moxidx.dat"), cat);
  Ran r = run({"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "    1  BRICK       3  ok\n"
            "    2  GONE       12  missing\n"
            "    3  A?[2J       1  missing\n");
  // The leftover byte is reported among the errors, so the normal output holds the records and
  // nothing else.
  EXPECT_NE(r.err.find("1 bytes at the end"), std::string::npos);
  r = run({"list", "--tsv"});
  EXPECT_EQ(r.out, "1\tBRICK\t3\tok\n2\tGONE\t12\tmissing\n3\tA?[2J\t1\tmissing\n");
}

TEST_F(Commands, TileFilesAreFoundAsTheEditorsFindThem) {
  add_tile("STONE", solid_pixels(4), 2);
  // Only the case of the extension changes, which makes a different name where file names are
  // case-sensitive.
  std::filesystem::rename(at("STONE.mox"), at("STONE.MOX"));
  EXPECT_EQ(run({"list"}).out, "    1  STONE       2  ok\n");
  ASSERT_EQ(run({"export", "stone"}).status, 0);
  // The export above was asked for "stone" but wrote STONE.png. Taking it in is refused because
  // STONE.MOX counts as the tile's file, whatever the case of its extension.
  EXPECT_EQ(run({"import", "STONE.png", "STONE"}).status, 1) << "STONE.MOX is there";
  ASSERT_EQ(run({"import", "STONE.png", "STONE", "--force"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(at("STONE.mox"))) << "the old file replaced, no second one";
}

TEST_F(Commands, ANameThatBeginsWithADashFollowsTheEndOfTheOptions) {
  add_tile("-AB", solid_pixels(4), 2);
  // Before a bare -- the name is taken for an option, which makes it an error in the arguments.
  EXPECT_EQ(run({"export", "-AB"}).status, 2);
  // -o has to come before the --, since what follows it is read as names. The name is still
  // matched without regard to case.
  ASSERT_EQ(run({"export", "-o", "d.png", "--", "-ab"}).status, 0);
  EXPECT_EQ(png(here("d.png")).pixels[0], 4);
}

TEST_F(Commands, ExportWritesTheTileIndexedInItsPalette) {
  add_tile("BRICK", pattern_pixels(), 3);
  ASSERT_EQ(run({"export", "brick"}).status, 0);
  const Picture p = png(here("BRICK.png"));
  ASSERT_TRUE(p.indexed);
  EXPECT_EQ(p.width, 40);
  // Checked before the loop, which reads all 256 entries.
  ASSERT_EQ(p.palette.size(), 256u);
  const Tile px = pattern_pixels();
  EXPECT_TRUE(std::equal(px.indexes.begin(), px.indexes.end(), p.pixels.begin()));
  for (int i = 0; i < 256; ++i) {
    const Rgb8 c = shown(3, static_cast<uint8_t>(i));
    EXPECT_EQ(p.palette[i], (Rgba8{c.r, c.g, c.b, 255})) << i;
  }
}

TEST_F(Commands, ExportEnlargesAndRepeats) {
  add_tile("BRICK", pattern_pixels(), 3);
  ASSERT_EQ(
      run({"export", "BRICK", "-o", "big.png", "--scale", "3", "--repeat", "2x4", "--palette", "9"})
          .status,
      0);
  const Picture p = png(here("big.png"));
  // 40 pixels, enlarged 3 times and repeated 2 times across, make 240; 4 times down make 480.
  ASSERT_EQ(p.width, 240);
  ASSERT_EQ(p.height, 480);
  const Tile px = pattern_pixels();
  for (int y = 0; y < p.height; y += 7) {
    for (int x = 0; x < p.width; x += 5) {
      // Enlarging is undone first, then the repeat: picture pixel (125, 7) gives 125 / 3 = 41 and
      // 7 / 3 = 2, so it must show the tile's pixel (1, 2). The steps of 7 and 5 check a sample,
      // not every pixel.
      ASSERT_EQ(p.pixels[y * p.width + x], px.at((x / 3) % 40, (y / 3) % 40)) << x << "," << y;
    }
  }
  // BRICK is catalogued in palette 3, so a colour of palette 9 shows that the option goes before
  // the record.
  const Rgb8 c = shown(9, 200);
  EXPECT_EQ(p.palette[200], (Rgba8{c.r, c.g, c.b, 255}));
}

TEST_F(Commands, ExportOfSeveralTilesFillsADirectory) {
  add_tile("A", solid_pixels(1), 1);
  add_tile("B", solid_pixels(2), 2);
  // With more than one tile, -o names a directory. It does not exist yet, so the export has to
  // make it.
  ASSERT_EQ(run({"export", "A", "B", "-o", "pics"}).status, 0);
  EXPECT_EQ(files_in(here("pics")), (std::vector<std::string>{"A.png", "B.png"}));
  EXPECT_EQ(png(here("pics/B.png")).pixels[0], 2);
}

TEST_F(Commands, ExportThenImportGivesTheSameTileFile) {
  const Tile px = pattern_pixels(5);
  add_tile("BRICK", px, 4);
  ASSERT_EQ(run({"export", "BRICK", "-o", "b.png"}).status, 0);
  // Only the file goes; the record stays. So the import needs no --force, and it can take palette
  // 4 from the record although none is given.
  std::filesystem::remove(at("BRICK.mox"));
  const Ran r = run({"import", "b.png", "BRICK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("palette 4, the picture's colour indexes kept"), std::string::npos) << r.out;
  EXPECT_EQ(read_bytes(at("BRICK.mox")), tile_file_bytes(px));
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"BRICK", 4}})) << "updated in place";
}

TEST_F(Commands, ImportMapsOtherColoursToTheNearestAndCountsThem) {
  const Rgb8 c5 = shown(1, 5);
  write_rgba_png(here("t.png"), 40, 40, [&](int x, int y) {
    if (y == 0 && x < 3) return Rgba8{0, 0, 0, 0};  // transparent
    // Flipping the lowest bit moves red by exactly one, up from an even value and down from an odd
    // one, so it cannot run past 0 or 255.
    if (y == 1 && x == 0) return Rgba8{static_cast<uint8_t>(c5.r ^ 1), c5.g, c5.b, 255};  // near 5
    return Rgba8{c5.r, c5.g, c5.b, 255};  // exactly 5
  });
  const Ran r = run({"import", "t.png", "new"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the near colour counts as changed; the three transparent pixels are reported apart. The
  // name typed as "new" is stored in capitals.
  EXPECT_NE(r.out.find("NEW: palette 1, 1 pixel changed colour"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3 transparent ones became colour 0"), std::string::npos) << r.out;
  const Bytes tile = read_bytes(at("NEW.mox"));
  // 11 bytes come before the pixels and 40 * 40 = 1600 pixels follow at a byte each. The first
  // pixel is a transparent one, hence 0, and the one three further on has the exact colour 5.
  ASSERT_EQ(tile.size(), 1611u);
  EXPECT_EQ(tile[11], 0);
  EXPECT_EQ(tile[11 + 3], 5);
  // With no palette given and no record to take one from, the tile goes into palette 1.
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"NEW", 1}}));
}

TEST_F(Commands, ImportTakesAnAreaAndTheCataloguedPaletteAndNeedsForceToReplace) {
  add_tile("OLD", solid_pixels(9), 6);
  const Rgb8 c = shown(6, 77);
  // The wanted area begins at (50, 40), and what lies left of it or above has another colour, so
  // an area cut too far that way would not be all 77.
  write_rgba_png(here("big.png"), 100, 90, [&](int x, int y) {
    return x >= 50 && y >= 40 ? Rgba8{c.r, c.g, c.b, 255} : Rgba8{255, 0, 255, 255};
  });
  // Refused without --force, and the next line makes sure the old tile was left alone.
  EXPECT_EQ(run({"import", "big.png", "OLD", "--at", "50,40"}).status, 1);
  EXPECT_EQ(read_bytes(at("OLD.mox")), tile_file_bytes(solid_pixels(9)));
  const Ran r = run({"import", "big.png", "OLD", "--at", "50,40", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_bytes(at("OLD.mox")), tile_file_bytes(solid_pixels(77)));
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"OLD", 6}}));
  // 61 + 40 = 101 is one column more than the picture has; 60 would be the last that fits.
  // Downwards 40 + 40 = 80 stays within 90.
  const Ran outside = run({"import", "big.png", "X", "--at", "61,40"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find("does not lie inside the 100 by 90 picture"), std::string::npos);
  const Ran whole = run({"import", "big.png", "X"});
  EXPECT_EQ(whole.status, 1);
  EXPECT_NE(whole.err.find("is 100 by 90, not 40 by 40"), std::string::npos) << whole.err;
}

TEST_F(Commands, KeepIndexesTakesAnIndexedPicturesIndexesInAnotherPalette) {
  add_tile("BRICK", pattern_pixels(), 3);
  ASSERT_EQ(run({"export", "BRICK", "-o", "b.png"}).status, 0);
  // The picture carries the colours of palette 3, so matching them in palette 8 could change the
  // indexes. The option must keep them as they are.
  ASSERT_EQ(run({"import", "b.png", "COPY", "--palette", "8", "--keep-indexes"}).status, 0);
  EXPECT_EQ(read_bytes(at("COPY.mox")), tile_file_bytes(pattern_pixels()));
  // A truecolour picture has no indexes to keep, so the option is refused and not quietly ignored.
  write_rgba_png(here("rgb.png"), 40, 40, [](int, int) { return Rgba8{}; });
  EXPECT_EQ(run({"import", "rgb.png", "C2", "--keep-indexes"}).status, 1);
}

TEST_F(Commands, SheetInOnePaletteIsIndexedWithATilesetThatCutsItBack) {
  add_tile("A", pattern_pixels(1), 2);
  // The ampersand and the quotation mark have to be escaped in the tileset's XML and read back as
  // they were.
  add_tile("B&\"", pattern_pixels(2), 2);
  add_tile("C", pattern_pixels(3), 2);
  const Ran r = run({"sheet", "-o", "out/s.png", "--columns", "2", "--spacing", "3", "--margin",
                     "2", "--tsx", "s.tsx"});
  ASSERT_EQ(r.status, 1) << "no directory out/ yet";
  std::filesystem::create_directory(here("out"));
  ASSERT_EQ(run({"sheet", "-o", "out/s.png", "--columns", "2", "--spacing", "3", "--margin", "2",
                 "--tsx", "s.tsx"})
                .status,
            0);
  const Picture p = png(here("out/s.png"));
  ASSERT_TRUE(p.indexed);
  // Margin, tile, spacing, tile, margin: 87. Three tiles in two columns also make two rows, so the
  // height is the same.
  ASSERT_EQ(p.width, 2 + 40 + 3 + 40 + 2);
  ASSERT_EQ(p.height, p.width);
  // B's pixel (5, 6) lies in the second cell of the first row.
  EXPECT_EQ(p.pixels[(2 + 6) * p.width + 2 + 43 + 5], pattern_pixels(2).at(5, 6));
  // Cells are 40 + 3 = 43 apart, so the fourth begins at (45, 45), and this is its pixel (1, 1).
  // An indexed sheet fills the place with colour 0.
  EXPECT_EQ(p.pixels[(2 + 43 + 1) * p.width + 2 + 43 + 1], 0) << "the unused cell";
  const TsxReadResult t = read_tsx(std::string([&] {
    Bytes b = read_bytes(here("s.tsx"));
    return std::string(b.begin(), b.end());
  }()));
  ASSERT_TRUE(t.ok) << t.error;
  // The picture's path is given as seen from the tileset file, which lies beside out/ and not in
  // it.
  EXPECT_EQ(t.tileset.image_source, "out/s.png");
  EXPECT_EQ(t.tileset.tile_count, 3);
  EXPECT_EQ(t.tileset.columns, 2);
  ASSERT_EQ(t.tileset.tiles.size(), 3u);
  EXPECT_EQ(t.tileset.tiles[1].name, "B&\"");

  // Export, edit elsewhere, import: the same tiles under the same names.
  for (const char* n : {"A.mox", "B&\".mox", "C.mox", "moxidx.dat"}) std::filesystem::remove(at(n));
  const Ran back = run({"unsheet", "out/s.png", "--tsx", "s.tsx"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(read_bytes(at("B&\".mox")), tile_file_bytes(pattern_pixels(2)));
  EXPECT_EQ(read_bytes(at("C.mox")), tile_file_bytes(pattern_pixels(3)));
  // The catalogue was removed along with the tiles, so the palette number 2 cannot have come from
  // the old records.
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"A", 2}, {"B&\"", 2}, {"C", 2}}));
}

TEST_F(Commands, SheetOfSeveralPalettesIsTruecolourWithUnusedCellsTransparent) {
  // All three tiles use index 30, but it is a different colour in palette 1 than in 5, and one
  // colour table could not show both.
  add_tile("A", solid_pixels(30), 1);
  add_tile("B", solid_pixels(30), 5);
  add_tile("C", solid_pixels(30), 5);
  const Ran r = run({"sheet", "A", "B", "C", "-o", "s.png", "--columns", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("palettes 1 and 5: the sheet is truecolour"), std::string::npos) << r.out;
  const Picture p = png(here("s.png"));
  ASSERT_FALSE(p.indexed);
  const Rgb8 one = shown(1, 30), five = shown(5, 30);
  EXPECT_EQ(p.colour_at(0, 0), (Rgba8{one.r, one.g, one.b, 255}));
  // The last pixel of the second cell, which belongs to B.
  EXPECT_EQ(p.colour_at(79, 39), (Rgba8{five.r, five.g, five.b, 255}));
  // C begins the second row, so the cell from (40, 40) on is the unused one.
  EXPECT_EQ(p.colour_at(41, 41).a, 0);

  // With one palette for all, indexed again, and only the line of what was
  // written; -q silences that too.
  const Ran same = run({"sheet", "A", "B", "-o", "s2.png", "--palette", "5"});
  // The whole output is compared, so a line about palettes would fail the test; 2 by 1 counts
  // tiles, not pixels.
  EXPECT_EQ(same.out, "wrote s2.png (2 tiles, 2 by 1)\n");
  EXPECT_EQ(run({"sheet", "A", "B", "C", "-o", "s3.png", "-q"}).out, "");
  EXPECT_TRUE(png(here("s2.png")).indexed);
  // And cut back, each tile in its own palette.
  for (const char* n : {"A.mox", "B.mox", "C.mox"}) std::filesystem::remove(at(n));
  // Only the tile files were removed. The records still give A palette 1 and C palette 5, and each
  // colour must come back as index 30 in its own palette.
  ASSERT_EQ(run({"unsheet", "s.png", "--names", "A,B,C", "--columns", "2"}).status, 0);
  EXPECT_EQ(read_bytes(at("A.mox")), tile_file_bytes(solid_pixels(30)));
  EXPECT_EQ(read_bytes(at("C.mox")), tile_file_bytes(solid_pixels(30)));
}

TEST_F(Commands, UnsheetChecksEveryTileBeforeWritingAny) {
  add_tile("A", solid_pixels(1), 1);
  add_tile("B", solid_pixels(2), 1);
  ASSERT_EQ(run({"sheet", "-o", "s.png"}).status, 0);
  write_bytes(at("B.mox"), tile_file_bytes(solid_pixels(3)));
  // NEWA comes first and could be written without trouble, so its absence shows that B was looked
  // at before anything was stored.
  const Ran r = run({"unsheet", "s.png", "--names", "NEWA,B"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("B.mox: exists already"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(at("NEWA.mox")));
  // The sheet holds two tiles, so the third name has no cell.
  const Ran three = run({"unsheet", "s.png", "--names", "X,Y,Z"});
  EXPECT_EQ(three.status, 1);
  EXPECT_NE(three.err.find("the cell of Z"), std::string::npos) << three.err;
  EXPECT_EQ(run({"unsheet", "s.png", "--names", "X,X"}).status, 1);
}

TEST_F(Commands, PaletteExportThenImportGivesTheSame768BytesInEveryFormat) {
  for (const char* file : {"p.gpl", "p.pal", "p.hex", "p.png"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(run({"palette", "export", "7", "-o", file}).status, 0);
    const Ran r = run({"palette", "import", file, "40", "--force"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The files hold eight-bit colours and the library six-bit ones, so each value has to survive
    // the way there and back: 1 is written as 4 and read as 1 again.
    EXPECT_EQ(palette(40), palette(7));
  }
}

TEST_F(Commands, PaletteImportKeepsTheColoursPastTheFilesAndExtendsTheLibrary) {
  const auto before = palette(12);
  // Two colours, ff0000 and 000004, so only the first 6 of the palette's 768 bytes may change.
  write_bytes(here("two.hex"),
              {'f', 'f', '0', '0', '0', '0', '\n', '0', '0', '0', '0', '0', '4', '\n'});
  ASSERT_EQ(run({"palette", "import", "two.hex", "12", "--force"}).status, 0);
  const auto after = palette(12);
  // The eight-bit 255 becomes the six-bit 63.
  EXPECT_EQ(after[0], 63);
  EXPECT_EQ(after[5], 1) << "4 is nearest to the six-bit 1 (stretched to 4)";
  EXPECT_TRUE(std::equal(before.begin() + 6, before.end(), after.begin() + 6));

  // A short library grows with zero records up to the new one.
  Bytes lib = read_bytes(at("palettes.dat"));
  // Cut to two palettes, so that palette 5 is past the end. There is nothing to replace, and the
  // import needs no --force.
  lib.resize(768 * 2);
  write_bytes(at("palettes.dat"), lib);
  ASSERT_EQ(run({"palette", "import", "two.hex", "5"}).status, 0);
  const Bytes grown = read_bytes(at("palettes.dat"));
  ASSERT_EQ(grown.size(), 768u * 5);
  // Palettes 3 and 4 fill the gap with zeros; the new one begins at byte 768 * 4 = 3072 and ends
  // the file at 3840.
  EXPECT_TRUE(std::all_of(grown.begin() + 768 * 2, grown.begin() + 768 * 4,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(grown[768 * 4], 63);
}

// A picture's own colour table as a palette: a GIF's (the global one, else
// its first picture's) and, with --table, an indexed PNG's, each colour the
// nearest six-bit one, the entries past the table kept; without --table a
// PNG is swatches as before.
TEST_F(Commands, PaletteImportTakesAPicturesOwnColourTable) {
  const std::vector<Rgb8> table = {{255, 255, 0}, {10, 20, 30}, {0, 0, 0}, {250, 5, 128}};
  // The picture is 2 by 1. In 0x81 the high bit announces a global colour table and the low bits,
  // 1, give its size as 2 to the power 1 + 1 = 4 entries, so it must be changed along with the
  // length of `table`.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x81, 0, 0};
  for (const Rgb8& c : table) {
    gif.push_back(c.r);
    gif.push_back(c.g);
    gif.push_back(c.b);
  }
  const Bytes picture = {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  gif.insert(gif.end(), picture.begin(), picture.end());
  write_bytes(here("meadow.gif"), gif);
  {
    std::FILE* f = std::fopen(here("indexed.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The same four colours become the PNG's own table. At 16 by 16 it can also be read as
    // swatches, which lets one file test both ways.
    PngWriter w(f, 16, 16, table);
    const uint8_t row[16] = {};  // every pixel colour 0: as swatches, all yellow
    for (int y = 0; y < 16; ++y) w.write_row(row);
    w.finish();
    std::fclose(f);
  }
  const auto before = palette(12);
  // Shared by the three imports below. The first 4 * 3 = 12 bytes must be the table brought to six
  // bits, and the rest what palette 12 held before any import.
  const auto taken = [&](const std::array<uint8_t, 768>& after) {
    for (size_t i = 0; i < table.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[3 * i], eight_to_six(table[i].r));
      EXPECT_EQ(after[3 * i + 1], eight_to_six(table[i].g));
      EXPECT_EQ(after[3 * i + 2], eight_to_six(table[i].b));
    }
    EXPECT_TRUE(std::equal(before.begin() + 12, before.end(), after.begin() + 12));
  };
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"palette", "import", "meadow.gif", "12", "--force"},
           {"palette", "import", "meadow.gif", "12", "--force", "--table"},
           {"palette", "import", "indexed.png", "12", "--force", "--table"}}) {
    SCOPED_TRACE(args[2] + " " + args.back());
    // The library is put back each time, or the colours left by one import would let the next pass
    // without doing anything.
    write_bytes(at("palettes.dat"), read_bytes(MOX_DEFAULT_PALETTES));
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("palette 12: 4 colours from "), std::string::npos) << r.out;
    // 4 taken and 252 kept make up the 256.
    EXPECT_NE(r.out.find("'s colour table, 252 as they were\n"), std::string::npos) << r.out;
    taken(palette(12));
  }
  const Ran swatches = run({"palette", "import", "indexed.png", "12", "--force"});
  ASSERT_EQ(swatches.status, 0) << swatches.err;
  EXPECT_NE(swatches.out.find("256 colours from"), std::string::npos) << swatches.out;
  const auto all_yellow = palette(12);
  // Each swatch is yellow, which has no blue. Had the colour table been taken, entry 1 would hold
  // the blue of 30.
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(all_yellow[3 * i + 2], 0) << i;
}

// The GIF's frames as giflib decodes them.
struct GifFrames {
  // Both stay 0 when the file cannot be opened or decoded.
  int width = 0, height = 0;
  // This and the next two run in step: entry k of each belongs to frame k.
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<std::array<Rgb8, 256>> colours;
  // In hundredths of a second, or -1 for a frame that states no time.
  std::vector<int> delays;
};

// A file that cannot be read gives no frames and no failure of its own, so a caller has to check
// the number of frames before it uses one.
GifFrames read_gif(const std::filesystem::path& p) {
  GifFrames f;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(p.c_str(), &error);
  if (!gif) return f;
  if (DGifSlurp(gif) == GIF_OK) {
    f.width = gif->SWidth;
    f.height = gif->SHeight;
    for (int k = 0; k < gif->ImageCount; ++k) {
      const SavedImage& im = gif->SavedImages[k];
      const size_t n = static_cast<size_t>(im.ImageDesc.Width) * im.ImageDesc.Height;
      // The pixels are copied because giflib frees its own when the file is closed.
      f.pixels.emplace_back(im.RasterBits, im.RasterBits + n);
      // A frame's own colour table goes before the one shared by the file.
      const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
      std::array<Rgb8, 256> c{};
      // Entries past the end of a shorter table stay zero, so each frame can be compared over the
      // full 256.
      for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        c[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
      }
      f.colours.push_back(c);
      GraphicsControlBlock g;
      f.delays.push_back(DGifSavedExtensionToGCB(gif, k, &g) == GIF_OK ? g.DelayTime : -1);
    }
  }
  DGifCloseFile(gif, nullptr);
  return f;
}

TEST_F(Commands, AnimateRotatesTheCyclingColoursOnceAFrame) {
  // The ground is colour 3, which does not cycle; the two pixels set next use the first and the
  // last of the 26 colours that do, 102 and 127.
  Tile px = solid_pixels(3);
  px.at(0, 0) = 102;
  px.at(1, 0) = 127;
  add_tile("WAVE", px, 2);
  const Ran r = run({"animate", "WAVE", "--scale", "2", "--repeat", "3x1", "--delay", "40"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("26 frames of 4/100 s"), std::string::npos) << r.out;
  const GifFrames g = read_gif(here("WAVE.gif"));
  // Asserted before the loop, which reads 26 frames.
  ASSERT_EQ(g.colours.size(), 26u);
  EXPECT_EQ(g.width, 240);
  EXPECT_EQ(g.height, 80);
  for (size_t k = 0; k < 26; ++k) {
    // The pixels are the same in each frame; the movement comes from the colour tables alone.
    EXPECT_EQ(g.pixels[k], g.pixels[0]);
    EXPECT_EQ(g.delays[k], 4);
    // After k steps entry 102 + j shows the colour stored at 102 + (j - k) mod 26.
    for (int j = 0; j < 26; ++j) {
      // Adding 26 keeps the difference from falling below zero before the remainder is taken. In
      // frame 1 entry 102 has j = 0, so (0 - 1 + 26) % 26 = 25 and it shows the colour stored at
      // 127.
      EXPECT_EQ(g.colours[k][102 + j], shown(2, static_cast<uint8_t>(102 + (j - k + 26) % 26)))
          << "frame " << k << " entry " << 102 + j;
    }
    // An entry outside the cycling range keeps its colour in every frame.
    EXPECT_EQ(g.colours[k][3], shown(2, 3));
  }
  EXPECT_EQ(g.pixels[0][0], 102);
  // 3 / 2 = 1, so the fourth pixel of the row still belongs to the tile's pixel (1, 0).
  EXPECT_EQ(g.pixels[0][3], 127) << "pixel 1 enlarged twice";
}

TEST_F(Commands, AnimateOfATileWithoutCyclingColoursIsOneFrame) {
  // Colour 50 lies outside 102 to 127, so all frames would look alike and one is enough.
  add_tile("FLAT", solid_pixels(50), 2);
  const Ran r = run({"animate", "FLAT", "-o", "f.gif"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("uses no cycling colour"), std::string::npos);
  EXPECT_EQ(read_gif(here("f.gif")).colours.size(), 1u);
}

TEST_F(Commands, TheEditorsPaceGivesTheFrameTime) {
  // Colour 110 cycles, so the tile is animated and has a frame time to look at.
  add_tile("WAVE", solid_pixels(110), 2);
  const struct {
    const char* delay;
    // The delay is given in thousandths of a second and stored in hundredths, but never below 2:
    // 150 gives 15 and 30 gives 3, while 0 and 10 are both raised to 2.
    int hundredths;
  } cases[] = {{"150", 15}, {"0", 2}, {"750", 75}, {"10", 2}, {"20", 2}, {"30", 3}};
  for (const auto& c : cases) {
    ASSERT_EQ(run({"animate", "WAVE", "--delay", c.delay}).status, 0);
    // WAVE.gif is written over in each round, so it is read before the next one begins.
    EXPECT_EQ(read_gif(here("WAVE.gif")).delays[0], c.hundredths) << c.delay;
  }
}

}  // namespace
}  // namespace mox::test
