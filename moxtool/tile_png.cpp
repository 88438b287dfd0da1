/*
 * Draws a tile as a PNG row by row into a C stream. The in-memory form runs the same writer over a
 * memory stream, so the two cannot drift apart.
 */
#include "moxtool/tile_png.h"

#include <cstdlib>
#include <stdexcept>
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

std::vector<uint8_t> tile_png_bytes(const Tile& tile, const Colours& colours, int scale,
                                    int columns, int rows) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* memory = ::open_memstream(&data, &size);
  if (!memory) throw std::runtime_error("out of memory");
  try {
    write_tile_png(memory, tile, colours, scale, columns, rows);
  } catch (...) {
    // Close before free: the stream owns the buffer until then, and closing may still move it.
    std::fclose(memory);
    std::free(data);
    throw;
  }
  // data and size are final only after the close has flushed the stream.
  std::fclose(memory);
  std::vector<uint8_t> bytes(data, data + size);
  std::free(data);
  return bytes;
}

}  // namespace mox::tool
