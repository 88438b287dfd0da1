/*
 * Calls show_gif directly on a bare Screen and compares the result pixel by pixel with the picture
 * the fixture encoded. Each test starts from a screen filled with one background index, so
 * whatever the decoder drew, or should have left alone, can be told apart. The tests cover the
 * storage layouts, clipping, the exclusive-or mode, refused files, cut data and the limit on the
 * pixel count, along with the status returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editions/moxedit/show_gif.h"
#include "tests/gif_fixture.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

constexpr int kBackground = 3;

class ShowGif : public testing::Test {
 protected:
  void SetUp() override { screen.fill_screen(kBackground); }

  int pixel(int x, int y) const { return screen.pixels()[y * Screen::kWidth + x]; }
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  // Whether the screen shows `p` with its logical screen's corner at (x, y)
  // inside the rectangle, and the background everywhere else.
  void expect_picture(const GifPicture& p, int x, int y, int x1 = 0, int y1 = 0, int x2 = 639,
                      int y2 = 479) {
    int wrong = 0;
    for (int sy = 0; sy < Screen::kHeight; ++sy) {
      for (int sx = 0; sx < Screen::kWidth; ++sx) {
        // Undoes both offsets: with x = 100 and left = 25, screen column 125 is picture column 0.
        // The clip rectangle includes its far edges.
        const int c = sx - x - p.left, r = sy - y - p.top;
        const bool inside = sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2 && c >= 0 && c < p.width &&
                            r >= 0 && r < p.height;
        const int want = inside ? p.at(c, r) : kBackground;
        // The count goes up for each wrong pixel, but only the first five are printed, so a
        // shifted picture does not flood the log.
        if (pixel(sx, sy) != want && ++wrong <= 5) {
          ADD_FAILURE() << "(" << sx << ", " << sy << ") is " << pixel(sx, sy) << ", not " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  bool untouched() const {
    return std::all_of(screen.pixels(), screen.pixels() + Screen::kWidth * Screen::kHeight,
                       [](uint8_t v) { return v == kBackground; });
  }

  TempDir dir;
  Screen screen;
};

TEST_F(ShowGif, DrawsEveryLayoutExactly) {
  struct Case {
    const char* name;
    bool interlaced, local_table, gif89;
    int width, height, left, top;
  };
  // With two rows, the interlace passes that start at rows 4 and 2 are empty: row 0 comes in the
  // first pass and row 1 in the last.
  const Case cases[] = {
      {"plain GIF87a", false, false, false, 37, 23, 0, 0},
      {"interlaced", true, false, false, 21, 19, 0, 0},
      {"interlaced, one row per pass", true, false, false, 5, 2, 0, 0},
      {"local colour table", false, true, false, 16, 9, 0, 0},
      {"GIF89a with extensions", false, false, true, 12, 30, 0, 0},
      {"placed on its logical screen", true, true, true, 10, 7, 25, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one screen, so the picture of the case before has to go first.
    screen.fill_screen(kBackground);
    const GifPicture p = make_picture(c.width, c.height, pattern,
                                      {c.interlaced, c.local_table, c.gif89, c.left, c.top});
    write_gif(file("p.gif"), p);
    EXPECT_EQ(show_gif(screen, kModeReplace, 100, 50, file("p.gif")), kGifDrawn);
    expect_picture(p, 100, 50);
  }
}

TEST_F(ShowGif, ClipsToTheViewAndTheScreenEdges) {
  GifPicture p = make_picture(200, 150, pattern);
  write_gif(file("p.gif"), p);
  // The view is 120 by 120 with its edges included, so the picture loses its right 80 columns and
  // bottom 30 rows.
  screen.set_view(411, 151, 530, 270);
  EXPECT_EQ(show_gif(screen, kModeReplace, 411, 151, file("p.gif")), kGifDrawn);
  // Back to the whole screen, so that the draws below are clipped by the screen edges alone.
  screen.set_view(0, 0, 639, 479);
  expect_picture(p, 411, 151, 411, 151, 530, 270);

  screen.fill_screen(kBackground);
  // Columns 0 to 99 and rows 20 to 149 remain visible here; the draw at (-150, 400) leaves columns
  // 150 to 199 and rows 0 to 79.
  EXPECT_EQ(show_gif(screen, kModeReplace, 540, -20, file("p.gif")), kGifDrawn);
  expect_picture(p, 540, -20);
  screen.fill_screen(kBackground);
  EXPECT_EQ(show_gif(screen, kModeReplace, -150, 400, file("p.gif")), kGifDrawn);
  expect_picture(p, -150, 400);
}

TEST_F(ShowGif, ExclusiveOrModeCombinesAndLeavesThePaletteAlone) {
  std::array<uint8_t, 768> registers{};
  for (size_t i = 0; i < registers.size(); ++i) registers[i] = static_cast<uint8_t>(i % 61);
  screen.palette_set(registers, 0, 255);
  const uint64_t palette_generation = screen.palette_generation();
  GifPicture p = make_picture(8, 8, pattern);
  write_gif(file("p.gif"), p);
  EXPECT_EQ(show_gif(screen, kModeXor, 10, 10, file("p.gif")), kGifDrawn);
  for (int r = 0; r < 8; ++r) {
    // The background takes part in the result: index 1 at (0, 0) becomes 1 ^ 3 = 2.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(pixel(10 + c, 10 + r), p.at(c, r) ^ kBackground);
  }
  EXPECT_EQ(screen.palette_generation(), palette_generation);
  EXPECT_TRUE(std::equal(registers.begin(), registers.end(), screen.registers()));
}

TEST_F(ShowGif, RefusedFilesDrawNothing) {
  GifPicture p = make_picture(16, 16, pattern);
  write_gif(file("good.gif"), p);
  const std::vector<uint8_t> good = read_file(file("good.gif"));
  // Each variant starts from a fresh copy of the good file, so it has exactly one defect.
  auto variant = [&](const std::string& name, auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    write_file(file(name), bytes);
  };
  variant("gif88.gif", [](auto& b) { b[4] = '8'; });
  variant("png.gif", [](auto& b) { b[0] = 0x89; });
  // Six bytes are a whole signature with nothing after it, hence a data error; four bytes are not
  // even a signature.
  variant("stamp.gif", [](auto& b) { b.resize(6); });
  variant("short.gif", [](auto& b) { b.resize(4); });
  variant("noimage.gif", [](auto& b) {
    // The header takes 13 bytes and the colour table 768, so the image record starts at byte 781.
    // Here the trailer stands in its place.
    b.resize(13 + 768);
    b.push_back(';');
  });
  variant("zerowide.gif", [](auto& b) {
    // Bytes 5 and 6 of the image record are the low and high byte of its width.
    b[13 + 768 + 5] = 0;
    b[13 + 768 + 6] = 0;
  });
  variant("badrecord.gif", [](auto& b) { b[13 + 768] = 'X'; });
  std::filesystem::create_directory(file("dir.gif"));

  struct Case {
    const char* name;
    int status;
  };
  const Case cases[] = {
      {"missing.gif", kGifNotOpened},   {"dir.gif", kGifNotOpened},
      {"gif88.gif", kGifNotGif},        {"png.gif", kGifNotGif},
      {"short.gif", kGifNotGif},        {"stamp.gif", kGifDataError},
      {"noimage.gif", kGifDataError},   {"zerowide.gif", kGifDataError},
      {"badrecord.gif", kGifDataError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show_gif(screen, kModeReplace, 0, 0, file(c.name)), c.status);
    // The screen is not refilled between cases, so a pixel drawn by one also fails those after it.
    EXPECT_TRUE(untouched());
  }
}

TEST_F(ShowGif, TruncatedDataDrawsTheRowsDecodedBeforeTheEnd) {
  // Noise does not compress, so half the file holds about half the rows.
  uint32_t noise = 12345;
  GifPicture p = make_picture(40, 40, [&](int, int) {
    noise = noise * 1103515245u + 12345u;
    return static_cast<uint8_t>(noise >> 24);
  });
  write_gif(file("p.gif"), p);
  std::vector<uint8_t> bytes = read_file(file("p.gif"));
  bytes.resize(bytes.size() / 2);
  write_file(file("cut.gif"), bytes);
  EXPECT_EQ(show_gif(screen, kModeReplace, 0, 0, file("cut.gif")), kGifDataError);
  // Counts rows by their first pixel. A row drawn in part would be counted too, and expect_picture
  // would then find the rest of it missing.
  int rows = 0;
  while (rows < 40 && pixel(0, rows) == p.at(0, rows)) ++rows;
  EXPECT_GT(rows, 5);
  EXPECT_LT(rows, 35);
  p.height = rows;  // the rows before the cut, whole, and nothing below
  expect_picture(p, 0, 0);
}

// Any width the format gives is drawn, clipped as every picture is; only
// the pixel count is bounded.
TEST_F(ShowGif, OversizedPicturesAreRefusedBeforeDrawing) {
  struct Case {
    int width, height;
    bool drawn;
  };
  // Only two rows of data each: a picture within the bounds shows them.
  const Case cases[] = {
      {20000, 3, true}, {65535, 3, true}, {8192, 8192, true}, {8192, 8193, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    screen.fill_screen(kBackground);
    GifPicture p;
    p.width = c.width;
    p.height = c.height;
    // Two rows are enough, since rows_written stops the encoder there.
    p.pixels = make_picture(c.width, 2, pattern).pixels;
    p.rows_written = 2;
    write_gif(file("big.gif"), p);
    // The status is the same for all: accepted pictures run out of data after two rows, and the
    // last is refused at 67117056 pixels. The screen tells them apart.
    EXPECT_EQ(show_gif(screen, kModeReplace, 0, 0, file("big.gif")), kGifDataError);
    // pattern(639, 0) is 4473 % 255 + 1 = 139, which the background of 3 cannot be taken for.
    EXPECT_EQ(pixel(639, 0) == pattern(639, 0), c.drawn);
    EXPECT_EQ(untouched(), !c.drawn);
  }
}

}  // namespace
}  // namespace mox::test
