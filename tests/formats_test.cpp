// The file formats on their own: bytes and files, no screen, no editor.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "formats/gif_picture.h"
#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "tests/gif_fixture.h"
#include "tests/harness.h"
#include "tests/tile_files.h"

namespace mox::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Makes a tile whose misplaced pixels show up. Values repeat only after 251 pixels, which is no
// multiple of the 40-pixel row, so a shifted or swapped row does not match by chance.
Tile numbered_tile() {
  Tile tile;
  for (size_t k = 0; k < tile.indexes.size(); ++k)
    tile.indexes[k] = static_cast<uint8_t>(k * 7 % 251);
  return tile;
}

TEST(TileFormat, EncodesTheBlockFileAndDecodesItBack) {
  const Tile tile = numbered_tile();
  const TileFileBytes bytes = encode_tile(tile);
  const Bytes header(bytes.begin(), bytes.begin() + 11);
  // The length word has its low byte first: 0x0644 is 1604, four size bytes and 40 * 40 pixels.
  // Each size is stored as 39, one less than the count.
  EXPECT_EQ(header, (Bytes{0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0}));
  TileImage block{};
  ASSERT_EQ(decode_tile(bytes, block), TileDecode::Ok);
  EXPECT_EQ(block_tile(block), tile);
}

TEST(TileFormat, DecodingSaysWhatIsWrong) {
  const Tile tile = numbered_tile();
  std::vector<DamagedTile> cases = damaged_tile_files(tile);
  cases.push_back({"whole", tile_file_bytes(tile), TileDecode::Ok});
  Bytes longer = tile_file_bytes(tile);
  // A file may run on past the length it declares; the surplus is ignored and is no damage.
  longer.push_back(9);
  cases.push_back({"extra bytes after the data", longer, TileDecode::Ok});
  for (const DamagedTile& c : cases) {
    TileImage block{};
    EXPECT_EQ(decode_tile(c.file, block), c.decodes_as) << c.what;
  }
}

// The length counts the size bytes as well, so 6 means four of those and two pixels. Decoding
// writes just these bytes over the block it is given, and what was there before shows through
// after them. A caller that wants no leftovers must clear the block first.
TEST(TileFormat, AShortLengthWordLeavesTheRestOfTheBlock) {
  TileImage block;
  block.fill(5);
  const Bytes bytes = {0xFD, 0, 0, 0, 0, 6, 0, 39, 0, 39, 0, 1, 2};
  ASSERT_EQ(decode_tile(bytes, block), TileDecode::Ok);
  EXPECT_EQ(block[4], 1);
  EXPECT_EQ(block[5], 2);
  EXPECT_EQ(block[6], 5);
  EXPECT_EQ(block.back(), 5);
}

TEST(TileFormat, FileNamesAndFilesByName) {
  // Trailing blanks are padding and drop off, inner ones stay. A name that is blank or holds a
  // slash or a zero byte gives an empty file name.
  EXPECT_EQ(tile_file_name("BRICK"), "BRICK.mox");
  EXPECT_EQ(tile_file_name("A B  "), "A B.mox");
  EXPECT_EQ(tile_file_name("   "), "");
  EXPECT_EQ(tile_file_name("A/B"), "");
  // The explicit length keeps the zero byte inside the string; without it the literal would end
  // after A.
  EXPECT_EQ(tile_file_name(std::string("A\0B", 3)), "");

  TempDir dir;
  Files files(dir.path());
  const Tile tile = numbered_tile();
  write_tile(files, "T.mox", tile);
  EXPECT_EQ(read_file(dir.path() / "T.mox").size(), kTileFileBytes);
  TileImage block{};
  ASSERT_EQ(read_tile_over(files, "T.mox", block), TileDecode::Ok);
  EXPECT_EQ(block_tile(block), tile);
  // A missing file is an exception here, whereas read_tile below reports it as a state and still
  // fills in the file name.
  EXPECT_THROW(read_tile_over(files, "GONE.mox", block), FileError);

  // By name, on its own: the tile, or what keeps it from being one.
  const TileRead read = read_tile(files, "T");
  EXPECT_EQ(read.state, TileDecode::Ok);
  EXPECT_EQ(read.file, "T.mox");
  EXPECT_EQ(read.pixels, tile);
  EXPECT_EQ(read_tile(files, "GONE").state, TileDecode::Missing);
  EXPECT_EQ(read_tile(files, "GONE").file, "GONE.mox");
  // Builds a file with only two pixels, as its length word says. decode_tile accepts such a
  // length, but read_tile has no earlier block to supply the rest and so calls it TooShort.
  Bytes part(kBlockFileHeaderBytes + 6, 0);
  part[5] = 6;
  part[7] = part[9] = 39;
  write_file(dir.path() / "PART.mox", part);
  EXPECT_EQ(read_tile(files, "PART").state, TileDecode::TooShort);
}

// A record holds eight name bytes, cut or padded with blanks, then the palette number in two
// bytes, low byte first and signed. 300 is 0x012C, stored as 0x2C and 1.
TEST(CatalogueFormat, RecordsFormatAndParse) {
  const CatalogueRecord r = format_record("LONGNAME9", -2);
  EXPECT_EQ(std::string(r.begin(), r.begin() + 8), "LONGNAME");
  EXPECT_EQ(record_name(r), "LONGNAME");
  EXPECT_EQ(record_palette(r), -2);
  const CatalogueRecord s = format_record("AB", 300);
  EXPECT_EQ(std::string(s.begin(), s.begin() + 8), "AB      ");
  EXPECT_EQ(s[8], 300 & 0xFF);
  EXPECT_EQ(s[9], 1);
  EXPECT_EQ(record_name(s), "AB");
  // With the high byte cut off the number reads as 0, not as the 44 left in the low byte.
  EXPECT_EQ(record_palette(std::span(s).first(9)), 0);

  Bytes bytes = records_bytes({r, s});
  // A trailing piece too short for a record is dropped by the parser without an error.
  bytes.push_back('Z');
  const auto parsed = parse_records(bytes);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[1], s);
}

// Raw byte order puts capitals before small letters, so b comes last. The result tells whether the
// order changed: true the first time, false for records already sorted.
TEST(CatalogueFormat, SortsStablyByRawNameBytes) {
  std::vector<CatalogueRecord> records = {format_record("b", 1), format_record("B", 2),
                                          format_record("B", 3), format_record("A", 4)};
  EXPECT_TRUE(sort_records(records));
  // The palette numbers serve as tags here; 2 before 3 shows that the two records named B kept
  // their order.
  std::vector<int> order;
  for (const auto& r : records) order.push_back(record_palette(r));
  EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));
  EXPECT_FALSE(sort_records(records));
}

TEST(CatalogueFormat, AddsAndChecksRecordsOnFilesAlone) {
  TempDir dir;
  Files files(dir.path());
  catalogue_add(files, "B", 7);
  catalogue_add(files, "A", 1);
  // Adding a name already present replaces its palette in place, so B stays first with 9 and no
  // third record appears.
  catalogue_add(files, "B", 9);
  auto records = read_catalogue_records(files);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], format_record("B", 9));
  EXPECT_EQ(records[1], format_record("A", 1));

  write_tile(files, "A.mox", numbered_tile());
  EXPECT_TRUE(record_tile_exists(files, records[1]));
  EXPECT_FALSE(record_tile_exists(files, records[0]));

  sort_catalogue(files);
  // The earlier vector is a copy, so it has to be read again to see the sorted file.
  records = read_catalogue_records(files);
  EXPECT_EQ(record_name(records[0]), "A");
}

// Many names in one update: the first record of a name takes the new
// palette, new names go at the end in order (the first over a trailing
// piece of a record), and a name set twice keeps the place it got.
TEST(CatalogueFormat, OneUpdateSetsManyNamesAsSingleAddsWould) {
  TempDir dir;
  Files files(dir.path());
  Bytes start =
      records_bytes({format_record("A", 1), format_record("B", 2), format_record("A", 3)});
  start.push_back('Z');
  files.write_whole(kCatalogueFile, start);
  {
    // The inner block ends the update's life before the catalogue is read back. The second A keeps
    // its 3, as only the first record of a name is changed.
    CatalogueUpdate update(files);
    update.set("A", 4);
    update.set("C", 5);
    update.set("D", 6);
    update.set("C", 7);
  }
  EXPECT_EQ(read_catalogue_records(files),
            (std::vector<CatalogueRecord>{format_record("A", 4), format_record("B", 2),
                                          format_record("A", 3), format_record("C", 7),
                                          format_record("D", 6)}));
}

TEST(PaletteLibraryFormat, RecordsReadZerosPastTheEndAndWritesExtend) {
  TempDir dir;
  Files files(dir.path());
  std::array<uint8_t, kPaletteBytes> palette;
  // Filled with nonzero bytes so that the zeros found afterwards must come from the read, which
  // clears the buffer even when it returns false.
  palette.fill(9);
  EXPECT_FALSE(read_palette_record(files, 1, palette));
  EXPECT_EQ(palette, (std::array<uint8_t, kPaletteBytes>{}));

  std::array<uint8_t, kPaletteBytes> third;
  // The bytes wrap after 255, so the palette holds values far above 63; reading them back
  // unchanged shows that the library stores bytes as given.
  std::iota(third.begin(), third.end(), 0);
  write_palette_record(files, 3, third);
  const Bytes bytes = read_file(dir.path() / kPaletteLibraryFile);
  // Records count from 1, so writing the third into a missing file makes three records, with the
  // first two filled with zeros.
  ASSERT_EQ(bytes.size(), 3 * kPaletteBytes);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 2 * kPaletteBytes,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(read_palette_record(files, 3, palette));
  EXPECT_EQ(palette, third);
}

// Collects what the decoder hands out.
struct Rows : GifRowSink {
  GifImage image;
  std::vector<Bytes> rows;
  void start(const GifImage& i) override {
    image = i;
    // Sizing by height lets rows be stored in whatever order they arrive, as with interlaced
    // pictures. A row that is never delivered stays empty.
    rows.assign(static_cast<size_t>(i.height), {});
  }
  void row(int y, std::span<const uint8_t> pixels) override {
    rows[static_cast<size_t>(y)].assign(pixels.begin(), pixels.end());
  }
};

// The picture's offset of 3, 2 is only reported in the image data; the rows still start at the
// picture's own first pixel.
TEST(GifFormat, DecodesFromMemoryAsFromAFile) {
  TempDir dir;
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    const GifPicture picture =
        make_picture(13, 11, pattern, {.interlaced = interlaced, .left = 3, .top = 2});
    const auto file = dir.path() / "p.gif";
    write_gif(file, picture);
    Rows from_file, from_memory;
    ASSERT_EQ(decode_gif_file(file, from_file), GifStatus::Decoded);
    ASSERT_EQ(decode_gif_bytes(read_file(file), from_memory), GifStatus::Decoded);
    EXPECT_EQ(from_memory.rows, from_file.rows);
    EXPECT_EQ(from_memory.image.left, 3);
    EXPECT_EQ(from_memory.image.top, 2);
    // Must hold before the loops below index the rows.
    ASSERT_EQ(from_memory.rows.size(), 11u);
    for (int r = 0; r < 11; ++r) {
      for (int c = 0; c < 13; ++c) EXPECT_EQ(from_memory.rows[r][c], picture.at(c, r));
    }
    Bytes cut = read_file(file);
    // Half a file still has its signature, so it counts as a broken GIF and not as some other kind
    // of file.
    cut.resize(cut.size() / 2);
    Rows partial;
    EXPECT_EQ(decode_gif_bytes(cut, partial), GifStatus::DataError);
  }
  Rows none;
  // GIF88a is neither of the two signatures of the format, GIF87a and GIF89a.
  EXPECT_EQ(decode_gif_bytes(Bytes{'G', 'I', 'F', '8', '8', 'a'}, none), GifStatus::NotGif);
  EXPECT_EQ(decode_gif_bytes(Bytes{}, none), GifStatus::NotGif);
  EXPECT_EQ(decode_gif_file(dir.path() / "gone.gif", none), GifStatus::NotOpened);
}

}  // namespace
}  // namespace mox::test
