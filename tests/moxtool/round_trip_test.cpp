// A sheet or a picture edited in another program and taken back: only the
// pixels whose colour was edited change, whatever equal colours the palette
// holds, and new pixels land on cycling colours only when asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "formats/colour_depth.h"
#include "formats/png_read.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

class RoundTrip : public ToolTest {
 protected:
  // Colour `to` of palette n takes the value of colour `from`.
  void copy_colour(int n, int from, int to) {
    Bytes lib = read_bytes(at("palettes.dat"));
    const size_t base = static_cast<size_t>(n - 1) * 768;
    for (size_t c = 0; c < 3; ++c) lib[base + 3 * to + c] = lib[base + 3 * from + c];
    write_bytes(at("palettes.dat"), lib);
  }
  Rgba8 shown(int n, int index) {
    const auto p = palette(n);
    return {six_to_eight(p[3 * index]), six_to_eight(p[3 * index + 1]),
            six_to_eight(p[3 * index + 2]), 255};
  }
  // The picture as a truecolour copy, as an editor that does not keep
  // palettes saves it, with `edit` applied.
  void resave_truecolour(const std::string& file,
                         const std::function<void(int, int, Rgba8&)>& edit) {
    const PngReadResult r = read_png(read_bytes(here(file)));
    ASSERT_TRUE(r.ok) << r.error;
    write_rgba_png(here(file), r.picture.width, r.picture.height, [&](int x, int y) {
      Rgba8 c = r.picture.colour_at(x, y);
      edit(x, y, c);
      return c;
    });
  }
  static ino_t inode(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
  }
};

TEST_F(RoundTrip, EqualColoursKeepTheirIndexesAndUntouchedTilesStay) {
  copy_colour(2, 111, 122);
  Tile grass = solid_pixels(30);
  Tile water = solid_pixels(40);
  for (int k = 0; k < 80; ++k) water.indexes[400 + k] = 122;  // the light band
  for (int k = 0; k < 40; ++k) water.indexes[800 + k] = 111;
  add_tile("GRASS", grass, 2);
  add_tile("WATER", water, 2);
  ASSERT_EQ(run({"sheet", "-o", "s.png", "--tsx", "s.tsx"}).status, 0);
  resave_truecolour("s.png", [&](int x, int y, Rgba8& c) {
    if (y == 3 && (x == 4 || x == 5)) c = {255, 0, 0, 255};  // two red pixels on GRASS
  });
  const ino_t water_file = inode(at("WATER.mox"));

  const Ran r = run({"unsheet", "s.png", "--tsx", "s.tsx", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("GRASS: palette 2, 2 pixels changed index"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("WATER"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 tiles cut from s.png: 1 written, 1 unchanged"), std::string::npos)
      << r.out;
  EXPECT_EQ(read_bytes(at("WATER.mox")), tile_file_bytes(water));
  EXPECT_EQ(inode(at("WATER.mox")), water_file) << "not rewritten";
  const Bytes g = read_bytes(at("GRASS.mox"));
  ASSERT_EQ(g.size(), 1611u);
  EXPECT_NE(g[11 + 3 * 40 + 4], 30);
  EXPECT_EQ(g[11 + 3 * 40 + 6], 30);

  // import --force of one tile's picture goes by the same rule.
  ASSERT_EQ(run({"export", "WATER", "-o", "w.png"}).status, 0);
  resave_truecolour("w.png", [](int, int, Rgba8&) {});
  const Ran same = run({"import", "w.png", "WATER", "--force"});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_NE(same.out.find("no pixel changed index"), std::string::npos) << same.out;
  EXPECT_EQ(inode(at("WATER.mox")), water_file);
  resave_truecolour("w.png", [](int x, int y, Rgba8& c) {
    if (x == 0 && y == 0) c = {0, 0, 255, 255};
  });
  const Ran one = run({"import", "w.png", "WATER", "--force"});
  EXPECT_NE(one.out.find("WATER: palette 2, 1 pixel changed index"), std::string::npos) << one.out;
  Tile want = water;
  want.at(0, 0) = read_bytes(at("WATER.mox"))[11];
  EXPECT_NE(want.at(0, 0), 40);
  EXPECT_EQ(read_bytes(at("WATER.mox")), tile_file_bytes(want)) << "122 stays 122";
}

TEST_F(RoundTrip, NewPixelsOnCyclingColoursAreCountedOrKeptOff) {
  // A colour of the cycling range that no other index shows.
  int cycling = -1;
  for (int i = 102; i <= 127 && cycling < 0; ++i) {
    bool unique = true;
    for (int j = 0; j < 256; ++j) unique = unique && (j == i || shown(1, j) != shown(1, i));
    if (unique) cycling = i;
  }
  ASSERT_GE(cycling, 0);
  const Rgba8 sky = shown(1, cycling);
  write_rgba_png(here("sky.png"), 40, 40, [&](int x, int) { return x < 30 ? sky : shown(1, 7); });

  Ran r = run({"import", "sky.png", "SKY"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1200 pixels newly on cycling colours"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("1200 pixels landed on the cycling colours 102 to 127"), std::string::npos)
      << r.err;

  r = run({"import", "sky.png", "SKY2", "--cycling"});
  EXPECT_NE(r.out.find("1200 pixels newly on cycling colours"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");

  r = run({"import", "sky.png", "SKY3", "--no-cycling"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Bytes b = read_bytes(at("SKY3.mox"));
  ASSERT_EQ(b.size(), 1611u);
  for (size_t k = 11; k < b.size(); ++k) ASSERT_TRUE(b[k] < 102 || b[k] > 127) << k;

  // Pixels that were on cycling colours before are not new there.
  ASSERT_EQ(run({"export", "SKY", "-o", "again.png"}).status, 0);
  resave_truecolour("again.png", [](int, int, Rgba8&) {});
  r = run({"import", "again.png", "SKY", "--force", "--no-cycling"});
  EXPECT_NE(r.out.find("no pixel changed index"), std::string::npos) << r.out;

  // unsheet reports the same, tile by tile.
  ASSERT_EQ(run({"sheet", "SKY", "-o", "sheet.png", "--tsx", "sheet.tsx"}).status, 0);
  std::filesystem::remove(at("SKY.mox"));
  r = run({"unsheet", "sheet.png", "--tsx", "sheet.tsx"});
  EXPECT_NE(r.out.find("SKY: palette 1, the picture's colour indexes kept, 1200 pixels newly on"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("1200 pixels landed"), std::string::npos) << r.err;
  EXPECT_EQ(run({"import", "sky.png", "X", "--cycling", "--no-cycling"}).status, 2);
}

}  // namespace
}  // namespace mox::test
