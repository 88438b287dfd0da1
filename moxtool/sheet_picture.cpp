/*
 * Draws the cells of a sheet into a PNG row by row, writes the matching tileset entries as it
 * goes, and works out which tiles cycle. A cell's position in the vector is its id in the tileset,
 * so the order of the vector is the layout of the sheet. write_sheet reads the palettes first,
 * then decodes one row of tiles at a time and hands each finished pixel row to both the digest and
 * the PNG writer. The map that animations() builds is looked up by tile name when an entry is
 * written.
 */
#include "moxtool/sheet_picture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>

#include "formats/png_write.h"
#include "formats/tsx.h"
#include "moxtool/errors.h"
#include "moxtool/sheet_digest.h"

namespace mox::tool {

namespace {

// The tileset's entry for the cell at `id`: a tile with its animation, a
// phase, or a blank place that keeps the name of the tile that left it.
std::string tileset_tile(const Cell& cell, int id, const Animations& animated) {
  // Tested before the phase, because a blank place can also carry the phase of what left it, and
  // that phase belongs in its entry.
  if (cell.gone) {
    const TilesetGone gone{id, cell.name(), cell.phase};
    return tsx_tile({id, "", 0}, nullptr, {}, &gone);
  }
  if (cell.phase) {
    const TilesetPhase phase{id, cell.name(), cell.phase};
    return tsx_tile({id, "", cell.palette}, &phase);
  }
  const auto frames = animated.find(cell.name());
  return tsx_tile({id, cell.name(), cell.palette}, nullptr,
                  frames == animated.end() ? std::vector<TileFrame>{} : frames->second);
}

PixelDigest::Packed opaque(const Colours& colours) {
  PixelDigest::Packed out;
  for (size_t k = 0; k < out.size(); ++k) {
    out[k] = PixelDigest::pack({colours[k].r, colours[k].g, colours[k].b, 255});
  }
  return out;
}

}  // namespace

Animations animations(const std::vector<Cell>& cells, int step_ms) {
  Animations out;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].blank()) continue;
    std::vector<TileFrame>& frames = out[cells[k].name()];
    // resize fills only the elements it adds: the first cell of a name makes a whole cycle of
    // frames at tile -1, and later cells of that name keep the frames already set.
    frames.resize(kCycledColours, {-1, step_ms});
    frames[cells[k].phase].tile = static_cast<int>(k);
  }
  // A frame still at -1 had no cell in the sheet, so the animation is dropped whole. This also
  // removes tiles that are here without their phases.
  std::erase_if(out, [](const auto& entry) {
    return std::any_of(entry.second.begin(), entry.second.end(),
                       [](const TileFrame& f) { return f.tile < 0; });
  });
  return out;
}

void put_text(OutputFile& out, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size()) {
    throw WorkError(out.target().string() + ": cannot write");
  }
}

SheetWritten write_sheet(const Tool& tool, OutputFile& out, const std::vector<Cell>& cells,
                         const SheetLayout& layout, bool indexed, OutputFile* tsx,
                         const Animations& animated) {
  // Filled for each palette number in use before any pixel is written. The row loop looks colours
  // up with operator[], which would quietly add an entry for a number left out here.
  std::map<int, Colours> colours;
  for (const Cell& c : cells) {
    if (!c.blank() && !colours.contains(c.palette)) {
      colours[c.palette] = shown_colours(read_palette(tool.files, c.palette));
    }
  }
  // A sheet with no tile to show still needs a first entry, as the colour table below comes from
  // begin().
  if (colours.empty()) colours[1] = shown_colours(read_palette(tool.files, 1));
  const int width = layout.width();
  const size_t bytes_per_pixel = indexed ? 1 : 4;
  // The lowest palette number in use gives an indexed picture its one colour table. Tile indexes
  // are copied unconverted, so `indexed` presupposes that this table suits all the cells.
  const PixelDigest::Packed shown = opaque(colours.begin()->second);
  SheetWritten written;
  PixelDigest digest;
  try {
    std::optional<PngWriter> png;
    if (indexed) {
      png.emplace(out.file(), width, layout.height(), colours.begin()->second);
    } else {
      png.emplace(out.file(), width, layout.height());
    }
    const auto put_row = [&](const uint8_t* row) {
      if (indexed) {
        digest.add_indexed(row, width, shown);
      } else {
        digest.add_rgba(row, width);
      }
      png->write_row(row);
    };
    // Margins, spacing and unused cells: colour 0, or transparent.
    const std::vector<uint8_t> blank(static_cast<size_t>(width) * bytes_per_pixel, 0);
    std::vector<uint8_t> row(blank.size());
    for (int m = 0; m < layout.margin; ++m) put_row(blank.data());
    std::vector<std::optional<Tile>> tiles;
    for (int r = 0; r < layout.rows; ++r) {
      if (r > 0) {
        for (int s = 0; s < layout.spacing; ++s) put_row(blank.data());
      }
      // With 16 columns, row 2 starts at cell 32. The last row may end early, at cells.size().
      const size_t first = static_cast<size_t>(r) * static_cast<size_t>(layout.columns);
      const size_t end = std::min(cells.size(), first + static_cast<size_t>(layout.columns));
      tiles.clear();
      for (size_t k = first; k < end; ++k) {
        const int id = static_cast<int>(k);
        if (cells[k].blank()) {
          // The empty entry keeps tiles[k - first] in step with the cells.
          tiles.emplace_back();
          if (tsx && cells[k].gone) put_text(*tsx, tileset_tile(cells[k], id, animated));
          continue;
        }
        CellPixels px = cell_pixels(tool, cells[k]);
        if (!px.tile) {
          // An unreadable tile does not stop the sheet: it is reported, and its entry is written
          // as a gone tile, so the place keeps the name.
          written.unread.push_back({px.file, px.state, id});
          if (tsx) put_text(*tsx, tileset_tile(Cell::gone_tile(cells[k].name(), 0), id, {}));
        } else {
          ++written.tiles;
          if (tsx) put_text(*tsx, tileset_tile(cells[k], id, animated));
        }
        tiles.push_back(std::move(px.tile));
      }
      for (int y = 0; y < kTileSize; ++y) {
        row = blank;
        for (size_t k = first; k < end; ++k) {
          if (!tiles[k - first]) continue;
          const uint8_t* source = tiles[k - first]->indexes.data() + y * kTileSize;
          const size_t x0 = static_cast<size_t>(layout.cell_x(static_cast<int>(k)));
          if (indexed) {
            std::memcpy(row.data() + x0, source, kTileSize);
            continue;
          }
          const Colours& c = colours[cells[k].palette];
          uint8_t* p = row.data() + 4 * x0;
          for (int x = 0; x < kTileSize; ++x, p += 4) {
            const Rgb8 rgb = c[source[x]];
            p[0] = rgb.r;
            p[1] = rgb.g;
            p[2] = rgb.b;
            p[3] = 255;
          }
        }
        put_row(row.data());
      }
    }
    for (int m = 0; m < layout.margin; ++m) put_row(blank.data());
    png->finish();
  } catch (const std::runtime_error& e) {
    // A WorkError passes unchanged, since one from put_text already names the tileset and a second
    // prefix would blame the picture.
    if (dynamic_cast<const WorkError*>(&e)) throw;
    throw WorkError(out.target().string() + ": " + e.what());
  }
  written.digest = digest.text(width, layout.height());
  return written;
}

}  // namespace mox::tool
