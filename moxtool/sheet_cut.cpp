/*
 * Works out which cell of a picture holds which tile. cut_from_tileset takes the places from a
 * tileset and refuses one that does not suit the picture, while cut_from_names numbers the cells
 * in the order of the names. Both fill a Cut, and picture_order turns that into one sequence for
 * going through the picture from top to bottom.
 */
#include "moxtool/sheet_cut.h"

#include <algorithm>
#include <numeric>

#include "moxtool/errors.h"
#include "moxtool/tile_store.h"
#include "moxtool/tiles.h"

namespace mox::tool {

TilesetCut cut_from_tileset(const std::filesystem::path& path, const PictureSize& picture,
                            const std::filesystem::path& picture_path) {
  TilesetCut out;
  out.path = path;
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  out.text.assign(bytes.begin(), bytes.end());
  out.read = read_tsx(out.text);
  const TsxReadResult& r = out.read;
  if (!r.ok) throw WorkError(path.string() + ": " + r.error);
  const Tileset& t = r.tileset;
  if (t.tile_width != kTileSize || t.tile_height != kTileSize) {
    throw WorkError(path.string() + ": the tiles are " + std::to_string(t.tile_width) + " by " +
                    std::to_string(t.tile_height) + " pixels, not 40 by 40");
  }
  if (t.columns < 1) throw WorkError(path.string() + ": no columns");
  // A width or height of 0 in the tileset leaves the size unchecked.
  if (t.image_width > 0 && t.image_height > 0 &&
      (t.image_width != picture.width || t.image_height != picture.height)) {
    throw WorkError(picture_path.string() + ": the picture is " + std::to_string(picture.width) +
                    " by " + std::to_string(picture.height) + " but " + path.string() +
                    " is for one of " + std::to_string(t.image_width) + " by " +
                    std::to_string(t.image_height));
  }
  Cut& cut = out.cut;
  cut.layout = sheet_layout(t.tile_count, t.columns, t.spacing, t.margin);
  for (const TilesetTile& tile : t.tiles) {
    // A tile without a name yields no piece, though its cell still counts in the layout.
    if (tile.name.empty()) continue;
    if (tile.id >= t.tile_count) {
      throw WorkError(path.string() + ": tile " + std::to_string(tile.id) + " is past the " +
                      std::to_string(t.tile_count) + " tiles of the tileset");
    }
    const auto name = tile_name(tile.name);
    if (!name) {
      throw WorkError(path.string() + ": tile " + std::to_string(tile.id) + " has the name '" +
                      printable(tile.name) + "', which is no tile name");
    }
    cut.pieces.push_back({*name, tile.id, tile.palette});
  }
  for (const TilesetPhase& p : t.phases) {
    const auto of = tile_name(p.of);
    // An unusable phase entry is left out without an error, unlike a tile entry above, as no tile
    // is taken from a phase cell.
    if (of && p.id < t.tile_count) cut.phases.push_back({p.id, *of, p.phase});
  }
  return out;
}

Cut cut_from_names(const NamedLayout& given, const std::vector<std::string>& names,
                   const PictureSize& picture) {
  const int spacing = given.spacing;
  const int margin = given.margin;
  // n cells take 40n pixels plus n - 1 gaps, so one spacing is added before dividing: width 336,
  // spacing 2 and margin 1 give 336 / 42 = 8 columns. A picture too narrow for one cell still gets
  // one column.
  const int fit = (picture.width - 2 * margin + spacing) / (kTileSize + spacing);
  const int columns = given.columns > 0 ? given.columns : std::max(fit, 1);
  Cut cut;
  cut.layout = sheet_layout(static_cast<int>(names.size()), columns, spacing, margin);
  for (size_t k = 0; k < names.size(); ++k) {
    cut.pieces.push_back({names[k], static_cast<int>(k), 0});
  }
  return cut;
}

std::vector<size_t> picture_order(const Cut& cut) {
  const size_t pieces = cut.pieces.size();
  std::vector<size_t> order(pieces + cut.phases.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // With 3 pieces, index 3 is phases[0]. The stable sort below keeps a piece ahead of a phase in
  // the same cell.
  const auto cell = [&](size_t k) {
    return k < pieces ? cut.pieces[k].cell : cut.phases[k - pieces].cell;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return cell(a) < cell(b); });
  return order;
}

}  // namespace mox::tool
