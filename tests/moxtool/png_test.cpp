/*
 * Tests the PNG writer and reader against each other, then the reader alone. PngWriter's output
 * goes through a temporary file and file_bytes into read_png, which must return the same pixels.
 * For kinds of PNG that the writer is not asked for here, encode calls libpng directly. Damaged
 * files are made from encoded ones by cutting or changing bytes.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "formats/png_read.h"
#include "formats/png_write.h"

namespace mox {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads back through the stream that was written, so the flush and rewind must come first.
Bytes file_bytes(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  Bytes b;
  // An int, because EOF must stay distinct from the byte 0xFF.
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
  return b;
}

// Each channel follows its own rule, so mixed-up channels or entries are noticed.
std::vector<Rgb8> grey_palette(size_t n) {
  std::vector<Rgb8> p(n);
  for (size_t i = 0; i < n; ++i) {
    p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
  }
  return p;
}

TEST(Png, IndexedRowsComeBackWithTheirPalette) {
  std::FILE* f = std::tmpfile();
  const auto palette = grey_palette(256);
  {
    PngWriter w(f, 3, 2, palette);
    // The rows include 0 and 255, the lowest and highest index a byte can hold.
    const uint8_t rows[2][3] = {{0, 1, 255}, {7, 128, 3}};
    w.write_row(rows[0]);
    w.write_row(rows[1]);
    w.finish();
  }
  // The file is read only after finish has run and the writer's block has ended.
  const PngReadResult r = read_png(file_bytes(f));
  std::fclose(f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.picture.indexed);
  EXPECT_EQ(r.picture.width, 3);
  EXPECT_EQ(r.picture.height, 2);
  EXPECT_EQ(r.picture.pixels, (Bytes{0, 1, 255, 7, 128, 3}));
  ASSERT_EQ(r.picture.palette.size(), 256u);
  // Entry 200 is 200, 255 - 200 = 55 and 200 / 2 = 100. The writer was given no alpha, so it reads
  // as opaque.
  EXPECT_EQ(r.picture.palette[200], (Rgba8{200, 55, 100, 255}));
}

TEST(Png, RgbaRowsComeBack) {
  std::FILE* f = std::tmpfile();
  {
    PngWriter w(f, 2, 1);
    // Without a palette a row takes four bytes per pixel. The second pixel is fully transparent,
    // and its colour must survive all the same.
    const uint8_t row[8] = {1, 2, 3, 255, 9, 8, 7, 0};
    w.write_row(row);
    w.finish();
  }
  const PngReadResult r = read_png(file_bytes(f));
  std::fclose(f);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.picture.indexed);
  EXPECT_EQ(r.picture.pixels, (Bytes{1, 2, 3, 255, 9, 8, 7, 0}));
}

TEST(Png, WriterRefusesMissingOrExtraRows) {
  std::FILE* f = std::tmpfile();
  // The picture is two rows high. Finishing after one row throws but leaves the writer usable: the
  // second row is still accepted, and the third throws.
  PngWriter w(f, 1, 2, grey_palette(2));
  const uint8_t row[1] = {1};
  w.write_row(row);
  EXPECT_THROW(w.finish(), std::runtime_error);
  w.write_row(row);
  EXPECT_THROW(w.write_row(row), std::runtime_error);
  std::fclose(f);
}

// Pictures of other kinds, written with libpng directly.
struct Kind {
  const char* what;
  int colour_type;
  int depth;
  bool interlaced;
  // Makes palette entry 0 transparent.
  bool with_trns;
};

Bytes encode(const Kind& k, int width, int height) {
  std::FILE* f = std::tmpfile();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, k.depth, k.colour_type,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette is full for its depth, 16 colours at 4 bits, so whatever bits the rows hold are
  // valid indexes.
  const int colours = k.colour_type == PNG_COLOR_TYPE_PALETTE ? 1 << k.depth : 0;
  std::vector<png_color> plte(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    plte[i] = {static_cast<png_byte>(i * 10), static_cast<png_byte>(i), 3};
  }
  if (colours) png_set_PLTE(png, info, plte.data(), colours);
  if (k.with_trns) {
    // A single alpha covers entry 0 alone; PNG treats palette entries without one as opaque.
    png_byte alpha[1] = {0};
    png_color_16 grey{};
    png_set_tRNS(png, info, alpha, 1, &grey);
  }
  png_write_info(png, info);
  const int channels = k.colour_type == PNG_COLOR_TYPE_RGB          ? 3
                       : k.colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : k.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
  // Rows are rounded up to whole bytes: 13 pixels of 1 bit need (13 + 7) / 8 = 2 bytes.
  const size_t row_bytes = (static_cast<size_t>(width) * channels * k.depth + 7) / 8;
  // All rows are allocated up front, so the pointers collected below stay valid.
  std::vector<Bytes> rows(static_cast<size_t>(height), Bytes(row_bytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    for (size_t b = 0; b < row_bytes; ++b) rows[y][b] = static_cast<uint8_t>(y * 31 + b * 3);
    pointers.push_back(rows[y].data());
  }
  // Takes the whole picture at once and makes the interlacing passes itself, which writing row by
  // row would leave to the caller.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  Bytes out = file_bytes(f);
  std::fclose(f);
  return out;
}

TEST(Png, EveryKindIsReadIntoIndexesOrRgba) {
  const Kind kinds[] = {
      {"palette 1 bit", PNG_COLOR_TYPE_PALETTE, 1, false, false},
      {"palette 4 bits interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, false},
      {"palette 8 bits with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, false, false},
      {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false, false},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"rgb 16 bits interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    const PngReadResult r = read_png(encode(k, 13, 5));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.picture.width, 13);
    EXPECT_EQ(r.picture.height, 5);
    const bool indexed = k.colour_type == PNG_COLOR_TYPE_PALETTE;
    EXPECT_EQ(r.picture.indexed, indexed);
    // One byte per pixel with a palette, even at 1 bit, and four without: 65 or 260 bytes here.
    EXPECT_EQ(r.picture.pixels.size(), 13u * 5u * (indexed ? 1 : 4));
    if (indexed) {
      EXPECT_EQ(r.picture.palette.size(), 1u << k.depth);
      EXPECT_EQ(r.picture.palette[0].a, k.with_trns ? 0 : 255);
      // Unpacked indexes must fit the depth; a byte still holding several packed pixels could
      // exceed it.
      for (uint8_t i : r.picture.pixels) EXPECT_LT(i, 1 << k.depth);
    }
  }
  // A 1-bit row 0 is byte 0x00 then 0x03: pixels 0..7 are 0, then 14 and 15 are 1.
  const PngReadResult bits = read_png(encode(kinds[0], 16, 1));
  ASSERT_TRUE(bits.ok);
  // The width is 16 here because at 13 the set bits would fall in the row's padding and never be
  // seen.
  EXPECT_EQ(bits.picture.pixels[13], 0);
  EXPECT_EQ(bits.picture.pixels[14], 1);
  EXPECT_EQ(bits.picture.pixels[15], 1);
}

TEST(Png, BadBytesGiveAReasonAndNoPicture) {
  const Bytes good = encode({"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, 40, 40);
  // The header is intact in this half, so the reader fails only once the data runs out.
  Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  Bytes bad_crc = good;
  // Bytes 29 to 32 are the header's CRC, after 8 of signature, 8 of length and type, and 13 of
  // data.
  bad_crc[30] ^= 0xFF;  // inside the header chunk
  Bytes huge = encode({"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, 1, 1);
  // Width 70000 in the header, with its CRC made right again.
  huge[16] = 0;
  // The width is big-endian at bytes 16 to 19: 0x00011170 is 65536 + 4464 = 70000.
  huge[17] = 1;
  huge[18] = 0x11;
  huge[19] = 0x70;
  // The CRC covers the chunk's type and data, 4 + 13 = 17 bytes, but not its length. Left stale,
  // it would get the file refused as damaged and the width would go untested.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
  for (int k = 0; k < 4; ++k) huge[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"cut short", truncated},
      {"damaged header", bad_crc},
      {"too wide", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PngReadResult r = read_png(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace mox
