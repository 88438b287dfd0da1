/*
 * Checks three areas without touching the disk: palettes read and written as GPL, JASC-PAL and hex
 * text, the kind of a palette file told from its extension and first bytes, and the colour table
 * taken out of a GIF. Most tests loop over a local table of cases and name the running case with
 * SCOPED_TRACE. Failures are matched by a fragment of the error text, so the rest of a message can
 * be reworded freely. The GIF inputs are built byte by byte, with header flags that must agree
 * with the table bytes that follow.
 */
#include "formats/palette_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "formats/gif_colour_table.h"

namespace mox {
namespace {

// Up to 256 colours are all distinct because red is the index itself, so a lost or swapped entry
// shows in a comparison. Green wraps at 256: entry 40 is {40, 24, 215}, as 280 - 256 = 24.
std::vector<Rgb8> some_colours(size_t n) {
  std::vector<Rgb8> c(n);
  for (size_t i = 0; i < n; ++i) {
    c[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i)};
  }
  return c;
}

TEST(PaletteText, EveryFormatGivesItsColoursBack) {
  // 256 is also the largest count the readers accept, so the round trip covers the upper limit.
  const auto colours = some_colours(256);
  EXPECT_EQ(read_gpl(write_gpl(colours, "test")).colours, colours);
  EXPECT_EQ(read_jasc_pal(write_jasc_pal(colours)).colours, colours);
  EXPECT_EQ(read_hex_palette(write_hex_palette(colours)).colours, colours);
}

TEST(PaletteText, WrittenAsTheOtherProgramsWriteThem) {
  // The values differ in length to show the padding: 7 is right-aligned to three places in GPL,
  // bare in JASC-PAL and 07 in hex.
  const std::vector<Rgb8> two = {{0, 0, 0}, {255, 128, 7}};
  EXPECT_EQ(write_gpl(two, "Mox palette 3"),
            "GIMP Palette\nName: Mox palette 3\nColumns: 16\n#\n"
            "  0   0   0\tIndex 0\n255 128   7\tIndex 1\n");
  EXPECT_EQ(write_jasc_pal(two), "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n255 128 7\r\n");
  EXPECT_EQ(write_hex_palette(two), "000000\nff8007\n");
}

TEST(PaletteText, FilesFromElsewhereAreRead) {
  const struct {
    const char* what;
    // The three readers share this signature, which lets one loop run them all.
    PaletteTextResult (*read)(std::string_view);
    const char* text;
    std::vector<Rgb8> colours;
  } cases[] = {
      {"gpl with comments, names and CR LF",
       read_gpl,
       "GIMP Palette\r\nName: x\r\nColumns: 4\r\n# made by hand\r\n\r\n  1 2 3 Untitled\r\n"
       "\t4\t5\t6\r\n",
       {{1, 2, 3}, {4, 5, 6}}},
      {"gpl after a byte-order mark", read_gpl, "\xEF\xBB\xBFGIMP Palette\n9 9 9\n", {{9, 9, 9}}},
      {"pal with LF and no last line end",
       read_jasc_pal,
       "JASC-PAL\n0100\n1\n10 20 30",
       {{10, 20, 30}}},
      {"hex with # and blank lines",
       read_hex_palette,
       "#FF0000\n\n00ff00\r\n",
       {{255, 0, 0}, {0, 255, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PaletteTextResult r = c.read(c.text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.colours, c.colours);
  }
}

TEST(PaletteText, BadFilesSayWhichLine) {
  // The limit counts entries, not distinct colours: 257 equal lines are one too many.
  std::string many = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) many += "1 2 3\n";
  const struct {
    const char* what;
    PaletteTextResult (*read)(std::string_view);
    std::string text;
    const char* error;
  } cases[] = {
      {"gpl without its first line", read_gpl, "1 2 3\n", "line 1"},
      {"gpl value above 255", read_gpl, "GIMP Palette\n1 2 256\n", "line 2"},
      {"gpl two numbers", read_gpl, "GIMP Palette\n1 2\n", "line 2"},
      {"gpl 257 colours", read_gpl, many, "more than 256"},
      {"pal wrong version", read_jasc_pal, "JASC-PAL\n0200\n1\n1 2 3\n", "line 2"},
      {"pal fewer colours than counted", read_jasc_pal, "JASC-PAL\n0100\n3\n1 2 3\n", "line 5"},
      {"pal count above 256", read_jasc_pal, "JASC-PAL\n0100\n300\n", "more than 256"},
      {"pal negative", read_jasc_pal, "JASC-PAL\n0100\n1\n-1 2 3\n", "line 4"},
      {"hex five digits", read_hex_palette, "fffff\n", "line 1"},
      {"hex not hex", read_hex_palette, "00ff00\nzzzzzz\n", "line 2"},
      {"hex empty", read_hex_palette, "", "no colours"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PaletteTextResult r = c.read(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

std::vector<uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(PaletteFileKind, TheContentsMarkFirstThenTheExtension) {
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0};
  // Gif, Gpl and JascPal need their mark at the start, a byte-order mark before the GPL one being
  // allowed. Hex text has no mark, so its extension decides, in capitals too and even when there
  // are no bytes.
  const struct {
    const char* extension;
    std::vector<uint8_t> start;
    PaletteFileKind kind;
  } cases[] = {
      {".png", png, PaletteFileKind::Png},
      {".gpl", png, PaletteFileKind::Png},  // misnamed, known by its content
      {".gif", bytes_of("GIF89a\x01"), PaletteFileKind::Gif},
      {".GIF", bytes_of("GIF87a\x01"), PaletteFileKind::Gif},
      {".gif", bytes_of("GIF88a\x01"), PaletteFileKind::None},
      {".gif", bytes_of("ff0000\n"), PaletteFileKind::None},
      {".gpl", bytes_of("GIMP Palette\nName: x\n"), PaletteFileKind::Gpl},
      {".txt", bytes_of("\xef\xbb\xbfGIMP Palette\r\n"), PaletteFileKind::Gpl},
      {".gpl", bytes_of("Name: x\nGIMP Palette\n"), PaletteFileKind::None},
      {".pal", bytes_of("JASC-PAL\r\n0100\r\n"), PaletteFileKind::JascPal},
      {".pal", bytes_of("RIFF\x10\0\0\0PAL "), PaletteFileKind::None},
      {".hex", bytes_of("ff0000\n"), PaletteFileKind::Hex},
      {".HEX", bytes_of("ff0000\n"), PaletteFileKind::Hex},
      {".txt", bytes_of("ff0000\n"), PaletteFileKind::None},
      {"", bytes_of("ff0000\n"), PaletteFileKind::None},
      {".hex", {}, PaletteFileKind::Hex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::string(c.start.begin(), c.start.end()));
    EXPECT_EQ(palette_file_kind(c.extension, c.start), c.kind);
  }
}

// A 2 by 2 GIF with the logical screen's flags, then `rest`.
std::vector<uint8_t> gif(uint8_t screen_flags, const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> b = bytes_of("GIF89a");
  // Width and height, low byte first, then the flags, the background index and the aspect ratio.
  // With the six header bytes, `rest` starts at offset 13.
  b.insert(b.end(), {2, 0, 2, 0, screen_flags, 0, 0});
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// In the flags 0x80 says a table follows, and the low three bits n give 2^(n+1) colours: 0x80
// means 2, 0x81 means 4 and 0x87 means 256.
TEST(GifColourTable, TheGlobalTableElseTheFirstPicturesOwn) {
  const std::vector<uint8_t> two = {255, 0, 0, 0, 0, 255};  // red, blue
  const std::vector<uint8_t> four = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<uint8_t> global = two;
  const std::vector<uint8_t> picture = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x81};  // a local table too
  std::copy(picture.begin(), picture.end(), std::back_inserter(global));
  std::copy(four.begin(), four.end(), std::back_inserter(global));
  // With no global table the reader has to step over both extensions, sub-block by sub-block up to
  // the zero length, to reach the picture's descriptor.
  std::vector<uint8_t> local = {0x21, 0xF9, 4, 1,   0,   0, 0, 0,  // a graphic control block
                                0x21, 0xFE, 2, 'h', 'i', 0,        // a comment
                                0x2C, 0,    0, 0,   0,   2, 0, 2, 0, 0x81};
  std::copy(four.begin(), four.end(), std::back_inserter(local));
  const GifColourTable from_global = read_gif_colour_table(gif(0x80, global));
  ASSERT_TRUE(from_global.ok) << from_global.error;
  EXPECT_EQ(from_global.colours, (std::vector<Rgb8>{{255, 0, 0}, {0, 0, 255}}));
  const GifColourTable from_local = read_gif_colour_table(gif(0x00, local));
  ASSERT_TRUE(from_local.ok) << from_local.error;
  EXPECT_EQ(from_local.colours, (std::vector<Rgb8>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
  // Equal colours are not merged, so 768 equal bytes still give 256 entries.
  std::vector<uint8_t> full(3 * 256, 7);
  EXPECT_EQ(read_gif_colour_table(gif(0x87, full)).colours.size(), 256u);
}

// Whatever the bytes, the reader ends with a reason and never reads past
// them.
TEST(GifColourTable, DamagedGifsHaveAReason) {
  const std::vector<uint8_t> image = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x00};
  // Ends on the last byte of the local table, with no pixel data after it, because the reader
  // needs nothing further.
  std::vector<uint8_t> whole =
      gif(0x00, {0x21, 0xFE, 2, 'h', 'i', 0, 0x2C, 0, 0, 0, 0, 2,  0,  2,
                 0,    0x81, 1, 2,   3,   4, 5,    6, 7, 8, 9, 10, 11, 12});
  // The flags 0x81 promise 12 table bytes where 3 are given, and the last extension claims 200
  // bytes where 2 remain.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"no GIF", bytes_of("PNG"), "not a GIF picture"},
      {"only the header", bytes_of("GIF89a"), "cut short"},
      {"global table cut short", gif(0x81, {1, 2, 3}), "the colour table is cut short"},
      {"no table anywhere", gif(0x00, image), "neither the GIF nor its first picture"},
      {"no picture", gif(0x00, {0x3B}), "no colour table and no picture"},
      {"something else", gif(0x00, {0x99}), "damaged before its first picture"},
      {"an endless extension", gif(0x00, {0x21, 0xFE, 200, 1, 2}), "cut short before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GifColourTable t = read_gif_colour_table(c.bytes);
    EXPECT_FALSE(t.ok);
    EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
  }
  // Every cut of a whole one fails cleanly.
  for (size_t n = 0; n + 1 < whole.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(read_gif_colour_table(std::span(whole.data(), n)).ok);
  }
  // Shows that the failures above come from the cutting and not from the bytes themselves.
  EXPECT_TRUE(read_gif_colour_table(whole).ok);
}

}  // namespace
}  // namespace mox
