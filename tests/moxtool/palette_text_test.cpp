/*
 * Tests the readers and writers of three palette text formats: GIMP, JASC and plain hex lines.
 * Colours first make the trip out and back, then the writers are held to exact text, and last the
 * readers get hand-written good and bad files. The reader cases sit in tables with a function
 * pointer, so one loop serves all the formats.
 */
#include "formats/palette_text.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

// The channels run differently, so a swapped pair shows up. Colour 40 is 40, 24, 215, since 40 * 7
// = 280 wraps to 24 in a byte.
std::vector<Rgb8> some_colours(size_t n) {
  std::vector<Rgb8> c(n);
  for (size_t i = 0; i < n; ++i) {
    c[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i)};
  }
  return c;
}

TEST(PaletteText, EveryFormatGivesItsColoursBack) {
  // 256 colours is the largest palette the readers take; the table of bad files below tries 257.
  const auto colours = some_colours(256);
  EXPECT_EQ(read_gpl(write_gpl(colours, "test")).colours, colours);
  EXPECT_EQ(read_jasc_pal(write_jasc_pal(colours)).colours, colours);
  EXPECT_EQ(read_hex_palette(write_hex_palette(colours)).colours, colours);
}

TEST(PaletteText, WrittenAsTheOtherProgramsWriteThem) {
  const std::vector<Rgb8> two = {{0, 0, 0}, {255, 128, 7}};
  EXPECT_EQ(write_gpl(two, "Mox palette 3"),
            "GIMP Palette\nName: Mox palette 3\nColumns: 16\n#\n"
            "  0   0   0\tIndex 0\n255 128   7\tIndex 1\n");
  // The exact text matters down to the CR LF line ends and the count on the third line, which the
  // other two formats lack.
  EXPECT_EQ(write_jasc_pal(two), "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n255 128 7\r\n");
  EXPECT_EQ(write_hex_palette(two), "000000\nff8007\n");
}

TEST(PaletteText, FilesFromElsewhereAreRead) {
  const struct {
    const char* what;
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
  std::string many = "GIMP Palette\n";
  // One colour more than the limit of 256.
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

}  // namespace
}  // namespace mox
