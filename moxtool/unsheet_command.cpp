/*
 * Cuts a picture into tiles in three stages: a list of named cells is made from a tileset or from
 * --names, every cell is checked and converted in memory, and only then are tile files and
 * catalogue records written. Both sources produce the same Cut, so the later stages need not know
 * which one was used. A piece's palette may stay 0 until the checking loop in run_unsheet settles
 * it, and the conversion depends on that having happened.
 */
#include <map>
#include <set>

#include "formats/catalogue.h"
#include "formats/tile_file.h"
#include "formats/tsx.h"
#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/picture_file.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/tile_store.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

// The same table serves to parse the arguments and to print the command's help, so the names asked
// for in the code below must match these rows.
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
    {"--force", nullptr, "replace existing tile files"},
};

// One tile to cut out. The cell is its number in the layout, counted from 0, and not its place in
// the list of pieces: a tileset with unnamed tiles skips numbers.
struct Piece {
  std::string name;
  int cell = 0;
  int palette = 0;  // 0: not given by the tileset
};

struct Cut {
  SheetLayout layout;
  std::vector<Piece> pieces;
};

// Reads the layout and the names from a tileset and holds them against the picture already read.
// Anything that does not fit ends in a WorkError naming the file concerned.
Cut cut_from_tileset(const Tool& tool, const std::string& path_text, const Picture& picture,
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
  // A tileset that does not give both sizes is accepted for a picture of any size; the check of
  // each cell in run_unsheet still applies.
  if (t.image_width > 0 && t.image_height > 0 &&
      (t.image_width != picture.width || t.image_height != picture.height)) {
    throw WorkError(picture_path.string() + ": the picture is " + std::to_string(picture.width) +
                    " by " + std::to_string(picture.height) + " but " + path.string() +
                    " is for one of " + std::to_string(t.image_width) + " by " +
                    std::to_string(t.image_height));
  }
  Cut cut;
  // The layout spans all tiles of the tileset, named or not, so that leaving out the unnamed ones
  // does not shift the others.
  cut.layout = sheet_layout(t.tile_count, t.columns, t.spacing, t.margin);
  for (const TilesetTile& tile : t.tiles) {
    if (tile.name.empty()) continue;
    // Ids count from 0: in a tileset of 6 tiles the last is 5, and 6 is refused.
    if (tile.id >= t.tile_count) {
      throw WorkError(path.string() + ": tile " + std::to_string(tile.id) + " is past the " +
                      std::to_string(t.tile_count) + " tiles of the tileset");
    }
    const auto name = tile_name(tile.name);
    if (!name) {
      throw WorkError(path.string() + ": tile " + std::to_string(tile.id) + " has the name '" +
                      printable(tile.name) + "', which is no tile name");
    }
    // A palette number out of range is no error here. It counts as not given, and run_unsheet then
    // looks for one elsewhere.
    const int palette = tile.palette >= kFirstPaletteNumber && tile.palette <= kLastPaletteNumber
                            ? tile.palette
                            : 0;
    cut.pieces.push_back({*name, tile.id, palette});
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
  // An absent option gives 0. For --columns that cannot be mistaken for a given value, whose least
  // is 1; for the other two it is the default.
  const auto number = [&](const char* option, int min, int max) {
    const auto v = a.value(option);
    return v ? parse_number(*v, min, max, option) : 0;
  };
  return {number("--columns", 1, 1000), number("--spacing", 0, 1000), number("--margin", 0, 1000)};
}

Cut cut_from_names(const NamedLayout& given, const std::vector<std::string>& names,
                   const Picture& picture) {
  const int spacing = given.spacing;
  const int margin = given.margin;
  // A row of n cells has only n - 1 gaps, so one spacing is added to the width before dividing.
  // With cells of 40, a width of 130, margin 2 and spacing 3 this is (130 - 4 + 3) / 43 = 3, and 3
  // * 40 + 2 * 3 + 2 * 2 is 130 again.
  const int fit = (picture.width - 2 * margin + spacing) / (kTileSize + spacing);
  // A picture too narrow for one cell still gets one column, so the layout has a usable count and
  // the check in run_unsheet reports the cell that does not fit.
  const int columns = given.columns > 0 ? given.columns : std::max(fit, 1);
  Cut cut;
  cut.layout = sheet_layout(static_cast<int>(names.size()), columns, spacing, margin);
  for (size_t k = 0; k < names.size(); ++k) {
    cut.pieces.push_back({names[k], static_cast<int>(k), 0});
  }
  return cut;
}

void run_unsheet(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("unsheet needs one picture");
  // The two are equal when both or neither are given, and either way the source of the names is
  // unclear.
  if (a.has("--tsx") == a.has("--names")) {
    throw UsageError("unsheet needs either --tsx FILE.tsx or --names A,B,...");
  }
  if (a.has("--tsx") && (a.has("--columns") || a.has("--spacing") || a.has("--margin"))) {
    throw UsageError(
        "the tileset gives the layout: --columns, --spacing and --margin go with "
        "--names");
  }
  // The options and the typed names are checked before the picture is opened, so a mistyped
  // command is reported without reading it.
  const std::optional<int> palette_given = palette_option(a.value("--palette"));
  const bool keep = a.has("--keep-indexes");
  const NamedLayout layout = named_layout(a);
  std::vector<std::string> names;
  if (a.has("--names")) {
    for (const std::string& n : parse_list(*a.value("--names"), "--names")) {
      names.push_back(checked_tile_name(n));
    }
  }
  const std::filesystem::path file = tool.user_path(a.words[0]);
  const Picture picture = read_picture_file(file);
  if (keep && !picture.indexed) {
    throw WorkError(file.string() + ": --keep-indexes needs an indexed picture");
  }
  Cut cut = a.has("--tsx") ? cut_from_tileset(tool, *a.value("--tsx"), picture, file)
                           : cut_from_names(layout, names, picture);
  if (cut.pieces.empty()) throw WorkError(file.string() + ": no named tiles to cut");

  // Every check before the first tile is written. The directory is listed
  // once for all the names.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const TileFiles existing(tool.files);
  std::set<std::string> seen;
  for (Piece& p : cut.pieces) {
    // Two cells of one name would go to the same file, and the second would replace the first.
    if (!seen.insert(p.name).second) throw WorkError(p.name + ": named twice");
    const int x = cut.layout.cell_x(p.cell);
    const int y = cut.layout.cell_y(p.cell);
    // A cell may end exactly at the picture's edge: at x 80 a cell of 40 fits a width of 120 but
    // not one of 119.
    if (x + kTileSize > picture.width || y + kTileSize > picture.height) {
      throw WorkError(file.string() + ": the cell of " + p.name + " at " + std::to_string(x) + "," +
                      std::to_string(y) + " does not lie inside the " +
                      std::to_string(picture.width) + " by " + std::to_string(picture.height) +
                      " picture");
    }
    if (!a.has("--force") && existing.exists(p.name)) {
      throw WorkError(p.name + ".mox: exists already; --force replaces it");
    }
    // The palette comes from --palette, else the tileset, else the catalogue, else it is 1. The
    // catalogue is asked only when needed, so a bad palette number in a record does no harm when
    // another source decides.
    if (palette_given) {
      p.palette = *palette_given;
    } else if (p.palette == 0) {
      const CatalogueEntry* e = catalogue.find(p.name);
      p.palette = e ? checked_palette(*e) : 1;
    }
  }

  // Colours and their matcher are made once for each palette and shared by its tiles. All tiles
  // are converted before the first write, so a palette that cannot be read leaves the existing
  // files as they were. Each tiles[k] belongs to cut.pieces[k].
  std::map<int, Colours> colours;
  std::map<int, NearestColour> nearest;
  std::vector<Conversion> tiles;
  tiles.reserve(cut.pieces.size());
  for (const Piece& p : cut.pieces) {
    if (!colours.contains(p.palette)) {
      colours[p.palette] = shown_colours(read_palette(tool.files, p.palette));
      nearest.emplace(p.palette, NearestColour(colours[p.palette]));
    }
    tiles.push_back(convert_area(picture, cut.layout.cell_x(p.cell), cut.layout.cell_y(p.cell),
                                 colours[p.palette], keep, nearest.at(p.palette)));
  }
  // Each tile, then its record: a stop on the way leaves every tile written
  // so far catalogued. The catalogue's lock is held throughout.
  CatalogueUpdate records(tool.files);
  for (size_t k = 0; k < tiles.size(); ++k) {
    const Piece& p = cut.pieces[k];
    // Each replaced tile is kept as a version; the versions' total bound is
    // checked once, after the last.
    mox::write_tile(tool.files, existing.file(p.name), tiles[k].pixels.indexes, TotalBound::Later);
    // The record must name the palette that the pixels were matched to, or the tile would be shown
    // in other colours.
    records.set(p.name, p.palette);
    // A tile that came through unaltered gets no line of its own and appears only in the final
    // count.
    if (tiles[k].changed > 0 || tiles[k].transparent > 0) {
      tool.out << p.name << ": palette " << p.palette << ", " << tiles[k].changed
               << " pixels changed colour, " << tiles[k].transparent
               << " transparent ones became colour 0\n";
    }
  }
  bound_versions(tool.files.dir());
  tool.out << tiles.size() << (tiles.size() == 1 ? " tile" : " tiles") << " cut from "
           << file.string() << '\n';
}

}  // namespace

// The main program prints the option table directly after the usage text, which therefore has to
// end with a newline.
const Command kUnsheetCommand = {
    "unsheet",
    "FILE.png",
    "a tileset picture cut back into tiles",
    "Usage: moxtool unsheet FILE.png (--tsx FILE.tsx | --names A,B,...)\n"
    "                       [--columns N] [--spacing S] [--margin M]\n"
    "                       [--palette N] [--keep-indexes] [--force]\n"
    "Cuts a tileset picture back into tiles and catalogues them, each as import\n"
    "does. The tileset written by sheet gives the layout and the names (and each\n"
    "tile's palette); --names gives the names of the cells in order instead.\n",
    kOptions,
    run_unsheet};

}  // namespace mox::tool
