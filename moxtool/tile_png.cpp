#include "moxtool/tile_png.h"

#include <vector>

#include "formats/png_write.h"

namespace mox::tool {

void write_tile_png(std::FILE* file, const Tile& tile, const Colours& colours, int scale,
                    int columns, int rows) {
  const int width = kTileSize * scale * columns;
  const int height = kTileSize * scale * rows;
  PngWriter png(file, width, height, colours);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    enlarged_row(tile, scale, columns, y, row.data());
    png.write_row(row.data());
  }
  png.finish();
}

}  // namespace mox::tool
