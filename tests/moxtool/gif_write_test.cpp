/*
 * Writes small GIFs with write_gif and decodes them with giflib, so the writer is judged by a
 * decoder of its own. The fixture's write draws one 3 by 2 picture for a list of colour tables,
 * and read returns the decoded file, which the test must close. The tests cover several tables, a
 * single one, and a stream that refuses its bytes.
 */
#include "formats/gif_write.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace mox {
namespace {

// Only the red of entry 1 differs between tables, so that one value tells which table a decoded
// frame carries.
Colours colours_with(uint8_t red_of_1) {
  Colours c{};
  c[1] = {red_of_1, 0, 0};
  return c;
}

// Writes to a file and reads it back whole with giflib's decoder. ctest
// runs each test in a process of its own, side by side: the file is named
// after the process and the test.
class GifWrite : public ::testing::Test {
 protected:
  std::string path = (std::filesystem::temp_directory_path() /
                      ("moxtool-gif-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gif"))
                         .string();
  ~GifWrite() override { std::filesystem::remove(path); }

  void write(std::span<const Colours> frames, int delay) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Row 0 becomes 0 1 0 and row 1 becomes 1 0 1.
    write_gif(f, 3, 2, frames, delay, [](int y, uint8_t* row) {
      for (int x = 0; x < 3; ++x) row[x] = static_cast<uint8_t>((x + y) % 2);
    });
    // Closing pushes out the buffered bytes; read opens the file by name and would otherwise find
    // it short.
    std::fclose(f);
  }

  GifFileType* read() {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    return gif;
  }
};

TEST_F(GifWrite, FramesHaveTheSamePixelsAndTheirOwnColoursAndLoop) {
  const Colours frames[] = {colours_with(10), colours_with(20), colours_with(30)};
  write(frames, 15);
  GifFileType* gif = read();
  ASSERT_EQ(gif->ImageCount, 3);
  bool loops = false;
  for (int k = 0; k < gif->ImageCount; ++k) {
    const SavedImage& image = gif->SavedImages[k];
    EXPECT_EQ(image.ImageDesc.Width, 3);
    EXPECT_EQ(image.ImageDesc.Height, 2);
    // Raster index 4 is x 1, y 1, so it must hold (1 + 1) % 2 = 0.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(image.RasterBits[p], (p % 3 + p / 3) % 2);
    // A frame without a table of its own is shown with the file's shared one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ColorCount, 256);
    EXPECT_EQ(map->Colors[1].Red, 10 * (k + 1));
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, k, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 15);
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      // The identifier has no terminating zero, so its length is given.
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0") {
        loops = true;
      }
    }
  }
  EXPECT_TRUE(loops);
  DGifCloseFile(gif, nullptr);
}

TEST_F(GifWrite, OneTableGivesOneStillFrame) {
  const Colours frames[] = {colours_with(10)};
  write(frames, 15);
  GifFileType* gif = read();
  EXPECT_EQ(gif->ImageCount, 1);
  GraphicsControlBlock control;
  EXPECT_EQ(DGifSavedExtensionToGCB(gif, 0, &control), GIF_ERROR) << "no delay for a still";
  DGifCloseFile(gif, nullptr);
}

TEST(GifWriteErrors, AFullDiskIsAnError) {
  // Opening /dev/full succeeds and writing to it fails, though buffering can delay the error until
  // a flush.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  const Colours frames[] = {colours_with(1)};
  EXPECT_THROW(write_gif(full, 200, 200, frames, 2, [](int, uint8_t* row) { row[0] = 0; }),
               std::runtime_error);
  std::fclose(full);
}

}  // namespace
}  // namespace mox
