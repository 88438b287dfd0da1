// Writes the picture that the window tests import: a GIF of the given size
// whose pixels are known colour indexes, and beside it the same indexes as a
// raw file (row by row, one byte a pixel) for the checks to compare the
// screen with.
//
//   make_test_gif PICTURE.gif INDEXES.raw WIDTH HEIGHT

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "tests/gif_fixture.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PICTURE.gif INDEXES.raw WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  if (width < 1 || height < 1 || width > 1000 || height > 1000) {
    std::fprintf(stderr, "%s: the size must lie from 1 to 1000 each way\n", argv[0]);
    return 2;
  }
  try {
    // Never colour 0, and different from each neighbour: a picture drawn
    // one pixel off, or not at all, shows.
    const mox::test::GifPicture picture =
        mox::test::make_picture(width, height, mox::test::pattern);
    mox::test::write_gif(argv[1], picture);
    std::ofstream raw(argv[2], std::ios::binary);
    raw.write(reinterpret_cast<const char*>(picture.pixels.data()),
              static_cast<std::streamsize>(picture.pixels.size()));
    if (!raw) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
