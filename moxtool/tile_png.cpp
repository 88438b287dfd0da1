/*
 * Writes an enlarged, repeated tile as a PNG one row at a time, so that only a single row of
 * pixels is built here however large the picture.
 */
#include "moxtool/tile_png.h"

#include <stdexcept>
#include <vector>

#include "formats/png_write.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"

namespace mox::tool {

void write_tile_png(const std::filesystem::path& target, const Tile& tile, const Colours& colours,
                    int scale, int columns, int rows) {
  const int width = kTileSize * scale * columns;
  const int height = kTileSize * scale * rows;
  OutputFile out(target);
  try {
    PngWriter png(out.file(), width, height, colours);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      enlarged_row(tile, scale, columns, y, row.data());
      png.write_row(row.data());
    }
    png.finish();
  } catch (const std::runtime_error& e) {
    throw WorkError(target.string() + ": " + e.what());
  }
  // Comes after finish has succeeded; a runtime error leaves before it, as a WorkError that names
  // the target.
  out.commit();
}

}  // namespace mox::tool
