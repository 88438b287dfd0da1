#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include "formats/catalogue.h"
#include "formats/png_bands.h"
#include "formats/tile_file.h"
#include "formats/tsx.h"
#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/tile_intake.h"
#include "moxtool/tile_store.h"
#include "moxtool/tiles.h"
#include "platform/file_batch.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--tsx", "FILE", "the Tiled tileset of the picture"},
    {"--names", "A,B,...", "the tiles' names, row by row"},
    {"--columns", "N", "with --names: cells a row (default: as many as fit)"},
    {"--spacing", "S", "with --names: pixels between cells (default 0)"},
    {"--margin", "M", "with --names: pixels around the cells (default 0)"},
    {"--palette", "N",
     "all tiles in this palette (default: the tileset's, else\n"
     "the catalogued one, else 1)"},
    {"--keep-indexes", nullptr, "an indexed picture's indexes as they are"},
    {"--no-cycling", nullptr,
     "new pixels only on colours outside 102 to 127, which\n"
     "move when colour cycling runs"},
    {"--cycling", nullptr, "new pixels on cycling colours without a warning"},
    {"--force", nullptr, "replace existing tile files"},
};

struct Piece {
  std::string name;
  int cell = 0;
  int palette = 0;  // 0: not given by the tileset
};

struct Cut {
  SheetLayout layout;
  std::vector<Piece> pieces;
};

// The picture's size, which the cut is checked against before any pixel is
// read.
struct Size {
  int width = 0;
  int height = 0;
};

Cut cut_from_tileset(const Tool& tool, const std::string& path_text, const Size& picture,
                     const std::filesystem::path& picture_path) {
  const std::filesystem::path path = tool.user_path(path_text);
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  const TsxReadResult r =
      read_tsx(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!r.ok) throw WorkError(path.string() + ": " + r.error);
  const Tileset& t = r.tileset;
  if (t.tile_width != kTileSize || t.tile_height != kTileSize) {
    throw WorkError(path.string() + ": the tiles are " + std::to_string(t.tile_width) + " by " +
                    std::to_string(t.tile_height) + " pixels, not 40 by 40");
  }
  if (t.columns < 1) throw WorkError(path.string() + ": no columns");
  if (t.image_width > 0 && t.image_height > 0 &&
      (t.image_width != picture.width || t.image_height != picture.height)) {
    throw WorkError(picture_path.string() + ": the picture is " + std::to_string(picture.width) +
                    " by " + std::to_string(picture.height) + " but " + path.string() +
                    " is for one of " + std::to_string(t.image_width) + " by " +
                    std::to_string(t.image_height));
  }
  Cut cut;
  cut.layout = sheet_layout(t.tile_count, t.columns, t.spacing, t.margin);
  for (const TilesetTile& tile : t.tiles) {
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
  return cut;
}

// The layout that --names goes with, as the options give it; columns 0: as
// many as fit.
struct NamedLayout {
  int columns = 0;
  int spacing = 0;
  int margin = 0;
};

NamedLayout named_layout(const Arguments& a) {
  const auto number = [&](const char* option, int min, int max) {
    const auto v = a.value(option);
    return v ? parse_number(*v, min, max, option) : 0;
  };
  return {number("--columns", 1, 1000), number("--spacing", 0, 1000), number("--margin", 0, 1000)};
}

Cut cut_from_names(const NamedLayout& given, const std::vector<std::string>& names,
                   const Size& picture) {
  const int spacing = given.spacing;
  const int margin = given.margin;
  const int fit = (picture.width - 2 * margin + spacing) / (kTileSize + spacing);
  const int columns = given.columns > 0 ? given.columns : std::max(fit, 1);
  Cut cut;
  cut.layout = sheet_layout(static_cast<int>(names.size()), columns, spacing, margin);
  for (size_t k = 0; k < names.size(); ++k) {
    cut.pieces.push_back({names[k], static_cast<int>(k), 0});
  }
  return cut;
}

// The pieces in the order their cells lie in the picture, row by row.
std::vector<size_t> picture_order(const Cut& cut) {
  std::vector<size_t> order(cut.pieces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return cut.pieces[a].cell < cut.pieces[b].cell; });
  return order;
}

std::FILE* open_picture(const std::filesystem::path& path) {
  std::FILE* f = open_regular_for_reading(path);
  if (!f) {
    throw WorkError(path.string() + ": cannot open: " +
                    (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
  }
  // Large reads: a sheet may be tens of megabytes.
  std::setvbuf(f, nullptr, _IOFBF, size_t{1} << 18);
  return f;
}

void run_unsheet(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("unsheet needs one picture");
  if (a.has("--tsx") == a.has("--names")) {
    throw UsageError("unsheet needs either --tsx FILE.tsx or --names A,B,...");
  }
  if (a.has("--tsx") && (a.has("--columns") || a.has("--spacing") || a.has("--margin"))) {
    throw UsageError(
        "the tileset gives the layout: --columns, --spacing and --margin go with "
        "--names");
  }
  const std::optional<int> palette_given = palette_option(a.value("--palette"));
  const bool keep = a.has("--keep-indexes");
  const CyclingChoice cycling = cycling_choice(a);
  const NamedLayout layout = named_layout(a);
  std::vector<std::string> names;
  if (a.has("--names")) {
    for (const std::string& n : parse_list(*a.value("--names"), "--names")) {
      names.push_back(checked_tile_name(n));
    }
  }
  // The picture is read a row of cells at a time: only that band is in
  // memory, however large the sheet.
  const std::filesystem::path file = tool.user_path(a.words[0]);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(open_picture(file), std::fclose);
  PngBands picture(stream.get());
  if (!picture.ok()) throw WorkError(file.string() + ": " + picture.error());
  const Size size{picture.width(), picture.height()};
  if (keep && !picture.indexed()) {
    throw WorkError(file.string() + ": --keep-indexes needs an indexed picture");
  }
  Cut cut = a.has("--tsx") ? cut_from_tileset(tool, *a.value("--tsx"), size, file)
                           : cut_from_names(layout, names, size);
  if (cut.pieces.empty()) throw WorkError(file.string() + ": no named tiles to cut");

  // Every check before the first tile is written. The directory is listed
  // once for all the names.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const TileFiles existing(tool.files);
  std::set<std::string> seen;
  for (Piece& p : cut.pieces) {
    if (!seen.insert(p.name).second) throw WorkError(p.name + ": named twice");
    const int x = cut.layout.cell_x(p.cell);
    const int y = cut.layout.cell_y(p.cell);
    if (x + kTileSize > size.width || y + kTileSize > size.height) {
      throw WorkError(file.string() + ": the cell of " + p.name + " at " + std::to_string(x) + "," +
                      std::to_string(y) + " does not lie inside the " + std::to_string(size.width) +
                      " by " + std::to_string(size.height) + " picture");
    }
    if (!a.has("--force") && existing.exists(p.name)) {
      throw WorkError(p.name + ".mox: exists already; --force replaces it");
    }
    if (palette_given) {
      p.palette = *palette_given;
    } else if (p.palette == 0) {
      const CatalogueEntry* e = catalogue.find(p.name);
      p.palette = e ? checked_palette(*e) : 1;
    }
  }

  // Each tile that changed goes to a batch of new files, which all replace
  // the old ones together once every tile is cut.
  std::map<int, Colours> colours;
  std::map<int, NearestColour> nearest;
  FileBatch batch;
  std::vector<std::pair<std::string, int>> records;
  size_t unchanged = 0;
  long new_cycling = 0;
  Picture band;
  int band_row = -1;
  int next_y = 0;
  for (const size_t k : picture_order(cut)) {
    const Piece& p = cut.pieces[k];
    const int row = p.cell / cut.layout.columns;
    if (row != band_row) {
      const int y = cut.layout.cell_y(p.cell);
      if (!picture.skip(y - next_y) || !picture.read(kTileSize, band)) {
        throw WorkError(file.string() + ": " + picture.error());
      }
      band_row = row;
      next_y = y + kTileSize;
    }
    if (!colours.contains(p.palette)) {
      colours[p.palette] = shown_colours(read_palette(tool.files, p.palette));
      nearest.emplace(p.palette,
                      NearestColour(colours[p.palette], cycling == CyclingChoice::Avoid));
    }
    const std::optional<Tile> before =
        existing.exists(p.name) ? pixels_before(tool.files, p.name) : std::nullopt;
    const Conversion c = convert_area(band, cut.layout.cell_x(p.cell), 0, colours[p.palette],
                                      {before ? &*before : nullptr, keep}, nearest.at(p.palette));
    const CatalogueEntry* entry = catalogue.find(p.name);
    if (!entry || entry->palette != p.palette) records.emplace_back(p.name, p.palette);
    new_cycling += c.new_cycling;
    if (!needs_writing(c, before.has_value())) {
      ++unchanged;
      continue;
    }
    try {
      // A replaced tile is kept as a version, as the editors' saves keep it.
      batch.add(tool.files.path(existing.file(p.name)), encode_tile(c.pixels),
                FileBatch::ReadOnly::Refuse, FileBatch::Old::KeepVersion);
    } catch (const FileError& e) {
      throw WorkError(e.what());
    }
    if (before || c.changed > 0 || c.transparent > 0 || c.new_cycling > 0) {
      tool.out << intake_line(p.name, p.palette, c, before.has_value()) << '\n';
    }
  }
  const size_t written = batch.size();
  // The tiles, then their records under the catalogue's lock; a catalogue
  // that fails takes back the tiles that were new.
  batch.commit();
  try {
    if (!records.empty()) {
      CatalogueUpdate(tool.files).set_all(records);
    }
  } catch (const FileError&) {
    batch.take_back_created();
    throw;
  }
  tool.out << cut.pieces.size() << (cut.pieces.size() == 1 ? " tile" : " tiles") << " cut from "
           << tool.shown(file);
  if (unchanged > 0) tool.out << ": " << written << " written, " << unchanged << " unchanged";
  tool.out << '\n';
  warn_about_cycling(tool, new_cycling, cycling);
}

}  // namespace

const Command kUnsheetCommand = {
    "unsheet",
    "FILE.png",
    "a tileset picture cut back into tiles",
    "Usage: moxtool unsheet FILE.png (--tsx FILE.tsx | --names A,B,...)\n"
    "                       [--columns N] [--spacing S] [--margin M]\n"
    "                       [--palette N] [--keep-indexes] [--no-cycling | --cycling]\n"
    "                       [--force]\n"
    "Cuts a tileset picture back into tiles and catalogues them, each as import\n"
    "does. The tileset written by sheet gives the layout and the names (and each\n"
    "tile's palette); --names gives the names of the cells in order instead.\n"
    "Over existing tiles (--force) only what was edited changes: a pixel whose\n"
    "colour is still the one its index shows keeps that index, a tile with no\n"
    "index changed is not written, and each tile that changed is reported with\n"
    "the number of pixels that changed index. All tiles replace the old ones\n"
    "together, once every one is written whole.\n",
    kOptions,
    run_unsheet};

}  // namespace mox::tool
