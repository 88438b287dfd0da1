#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "formats/png_write.h"
#include "formats/tsx.h"
#include "formats/tsx_sets.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/cycling_frames.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/sheet_animation.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/sheet_places.h"
#include "moxtool/sheet_terrains.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "FILE.png", "the tileset picture (required; - for the standard output)"},
    {"--columns", "N", "tiles a row (default: up to 16)"},
    {"--spacing", "S", "pixels between tiles (default 0)"},
    {"--margin", "M", "pixels around the tiles (default 0)"},
    {"--palette", "N", "all tiles in this palette (1 to 100)"},
    {"--tsx", "FILE",
     "also a Tiled tileset for the picture, each tile's name as\n"
     "its property \"name\". When FILE is there already, each tile\n"
     "it names keeps its id (its place in the picture), so maps\n"
     "made on it stay as they are: new tiles take the places after\n"
     "the earlier ones, and a tile that is gone leaves its place\n"
     "blank"},
    {"--renumber", nullptr, "with --tsx: the tiles in order again, without gaps"},
    {"--animate", nullptr,
     "with --tsx: a tile with cycling colours (102 to 127) gets its 26\n"
     "phases as tiles and an animation through them, at the editor's pace"},
    {"--delay", "D", "with --animate: the editor's cycle delay, 0 to 750 (default 150)"},
    {"--force", nullptr, "replace a read-only picture or tileset too"},
    {"-q", nullptr, "no line about what was written"},
};

constexpr int kMaxColumns = 1000;
constexpr int kMaxGap = 1000;
constexpr int kMaxSide = 65535;

// A tile of the sheet, small so that ten thousand of them take little room.
// A cell with no name is a blank place.
struct Cell {
  std::array<char, 8> field{};
  uint8_t length = 0;
  int16_t palette = 0;
  uint8_t phase = 0;  // a phase of the named tile's colour cycling, 1 to 25

  Cell() = default;
  Cell(const std::string& name, int palette_number)
      : palette(static_cast<int16_t>(palette_number)) {
    length = static_cast<uint8_t>(std::min(name.size(), field.size()));
    std::copy_n(name.begin(), length, field.begin());
  }
  std::string name() const { return std::string(field.data(), length); }
  bool blank() const { return length == 0; }
  // What the tile's place goes by.
  std::string key() const { return phase ? phase_key(name(), phase) : name(); }
};

// Which tiles, in which palettes; no tile file is read yet.
std::vector<Cell> sheet_cells(const Tool& tool, const std::vector<std::string>& words,
                              std::optional<int> palette) {
  std::vector<Cell> cells;
  if (words.empty()) {
    const Catalogue catalogue = required_catalogue(tool);
    if (catalogue.entries.empty()) throw WorkError("moxidx.dat: the catalogue lists no tiles");
    cells.reserve(catalogue.entries.size());
    for (const CatalogueEntry& e : catalogue.entries) {
      cells.emplace_back(e.name, palette ? *palette : checked_palette(e));
    }
    return cells;
  }
  const Catalogue catalogue = read_catalogue(tool.files);
  for (const std::string& w : words) {
    const std::string name = checked_tile_name(w);
    const CatalogueEntry* e = catalogue.find(name);
    if (!palette && !e) {
      if (!tile_file_exists(tool.files, name)) {
        throw WorkError(name + ": no such tile (no " + name + ".mox and not in the catalogue)");
      }
      throw WorkError(name +
                      ": not in the catalogue, so its palette is unknown; give it with "
                      "--palette N");
    }
    cells.emplace_back(name, palette ? *palette : checked_palette(*e));
  }
  return cells;
}

Tile cell_pixels(const Tool& tool, const Cell& cell) {
  const TileRead read = read_tile(tool.files, cell.name());
  if (read.state != TileDecode::Ok) throw WorkError(read.file + ": " + describe(read.state));
  return cell.phase ? cycling_phase(read.pixels, cell.phase) : read.pixels;
}

// With the cycling tiles' further phases after all the tiles.
std::vector<Cell> with_phases(const Tool& tool, std::vector<Cell> cells) {
  const size_t tiles = cells.size();
  for (size_t k = 0; k < tiles; ++k) {
    if (!uses_cycling_colour(cell_pixels(tool, cells[k]))) continue;
    for (int phase = 1; phase < kCycledColours; ++phase) {
      Cell c = cells[k];
      c.phase = static_cast<uint8_t>(phase);
      cells.push_back(c);
    }
  }
  return cells;
}

// Each cycling tile's animation: itself, then its phases, a step each.
using Animations = std::unordered_map<std::string, std::vector<TileFrame>>;
Animations animations(const std::vector<Cell>& cells, int step_ms) {
  Animations out;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].blank()) continue;
    std::vector<TileFrame>& frames = out[cells[k].name()];
    frames.resize(kCycledColours, {-1, step_ms});
    frames[cells[k].phase].tile = static_cast<int>(k);
  }
  std::erase_if(out, [](const auto& entry) {
    return std::any_of(entry.second.begin(), entry.second.end(),
                       [](const TileFrame& f) { return f.tile < 0; });
  });
  return out;
}

// The tileset's entry for the cell at `id`: a tile with its animation, or
// a phase.
std::string tileset_tile(const Cell& cell, int id, const Animations& animated) {
  if (cell.phase) {
    const TilesetPhase phase{id, cell.name(), cell.phase};
    return tsx_tile({id, "", cell.palette}, &phase);
  }
  const auto frames = animated.find(cell.name());
  return tsx_tile({id, cell.name(), cell.palette}, nullptr,
                  frames == animated.end() ? std::vector<TileFrame>{} : frames->second);
}

std::string palette_list(const std::set<int>& palettes) {
  std::string text;
  size_t k = 0;
  for (const int p : palettes) {
    if (k > 0) text += k + 1 == palettes.size() ? " and " : ", ";
    if (k == 8 && palettes.size() > 10) {
      text += "others";
      break;
    }
    text += std::to_string(p);
    ++k;
  }
  return text;
}

void put_text(OutputFile& out, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size()) {
    throw WorkError(out.target().string() + ": cannot write");
  }
}

// The picture, written a row of tiles at a time: only that row's tiles are
// in memory. The tileset's entries for them follow as they go.
void write_sheet(const Tool& tool, OutputFile& out, const std::vector<Cell>& cells,
                 const SheetLayout& layout, bool indexed, OutputFile* tsx,
                 const Animations& animated) {
  const std::filesystem::path& target = out.target();
  std::map<int, Colours> colours;
  for (const Cell& c : cells) {
    if (!c.blank() && !colours.contains(c.palette)) {
      colours[c.palette] = shown_colours(read_palette(tool.files, c.palette));
    }
  }
  const int width = layout.width();
  const size_t bytes_per_pixel = indexed ? 1 : 4;
  try {
    std::optional<PngWriter> png;
    if (indexed) {
      png.emplace(out.file(), width, layout.height(), colours.begin()->second);
    } else {
      png.emplace(out.file(), width, layout.height());
    }
    // Margins, spacing and unused cells: colour 0, or transparent.
    const std::vector<uint8_t> blank(static_cast<size_t>(width) * bytes_per_pixel, 0);
    std::vector<uint8_t> row(blank.size());
    for (int m = 0; m < layout.margin; ++m) png->write_row(blank.data());
    std::vector<Tile> tiles;
    for (int r = 0; r < layout.rows; ++r) {
      if (r > 0) {
        for (int s = 0; s < layout.spacing; ++s) png->write_row(blank.data());
      }
      const size_t first = static_cast<size_t>(r) * static_cast<size_t>(layout.columns);
      const size_t end = std::min(cells.size(), first + static_cast<size_t>(layout.columns));
      tiles.clear();
      for (size_t k = first; k < end; ++k) {
        if (cells[k].blank()) {
          tiles.emplace_back();
          continue;
        }
        tiles.push_back(cell_pixels(tool, cells[k]));
        if (tsx) put_text(*tsx, tileset_tile(cells[k], static_cast<int>(k), animated));
      }
      for (int y = 0; y < kTileSize; ++y) {
        row = blank;
        for (size_t k = first; k < end; ++k) {
          if (cells[k].blank()) continue;
          const uint8_t* source = tiles[k - first].indexes.data() + y * kTileSize;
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
        png->write_row(row.data());
      }
    }
    for (int m = 0; m < layout.margin; ++m) png->write_row(blank.data());
    png->finish();
  } catch (const std::runtime_error& e) {
    if (dynamic_cast<const WorkError*>(&e)) throw;
    throw WorkError(target.string() + ": " + e.what());
  }
  out.commit();
}

// The picture's path as seen from the tileset's directory.
std::string relative_image_path(const std::filesystem::path& picture,
                                const std::filesystem::path& tileset) {
  std::error_code ec;
  const auto from = std::filesystem::weakly_canonical(tileset.parent_path(), ec);
  const auto to = std::filesystem::weakly_canonical(picture, ec);
  const auto rel = to.lexically_relative(from);
  return (ec || rel.empty() ? picture : rel).generic_string();
}

// The tileset that an earlier sheet wrote at `path`, or null when there is
// none.
std::optional<Tileset> earlier_tileset(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  TsxReadResult r =
      read_tsx(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (r.ok && (r.tileset.tile_width != kTileSize || r.tileset.tile_height != kTileSize)) {
    r.ok = false;
    r.error = "its tiles are not 40 by 40";
  }
  if (!r.ok) {
    throw WorkError(path.string() + ": " + r.error +
                    "; the tiles' ids cannot be kept (--renumber writes a new tileset)");
  }
  return std::move(r.tileset);
}

// The cells in their places: each tile where the earlier tileset had it.
std::vector<Cell> placed_cells(const Tool& tool, const std::vector<Cell>& cells,
                               const Tileset* earlier, const std::filesystem::path& tsx_path) {
  std::vector<std::string> names;
  names.reserve(cells.size());
  for (const Cell& c : cells) names.push_back(c.key());
  const SheetPlaces places = place_tiles(names, earlier);
  std::vector<Cell> placed(static_cast<size_t>(places.count));
  for (size_t k = 0; k < cells.size(); ++k) placed[static_cast<size_t>(places.place[k])] = cells[k];
  for (const GonePlace& g : places.gone) {
    if (is_phase_key(g.name)) continue;  // said of its tile, if that is gone
    tool.out << printable(g.name) << ": not in the sheet any more; its id " << g.id << " in "
             << tsx_path.filename().string() << " is left blank (--renumber closes the gap)\n";
  }
  return placed;
}

void run_sheet(Tool& tool, const Arguments& a) {
  if (!a.value("-o")) throw UsageError("sheet needs -o FILE.png");
  const std::optional<int> palette = palette_option(a.value("--palette"));
  const auto number = [&](const char* option, int min, int max, int fallback) {
    const auto v = a.value(option);
    return v ? parse_number(*v, min, max, option) : fallback;
  };
  const int spacing = number("--spacing", 0, kMaxGap, 0);
  const int margin = number("--margin", 0, kMaxGap, 0);
  const int columns_given = number("--columns", 1, kMaxColumns, 0);  // 0: not given

  if (a.has("--renumber") && !a.has("--tsx")) throw UsageError("--renumber goes with --tsx");
  if (a.has("--animate") && !a.has("--tsx")) throw UsageError("--animate goes with --tsx");
  if (a.has("--delay") && !a.has("--animate")) throw UsageError("--delay goes with --animate");
  const int delay = number("--delay", 0, kSlowestCycleDelay, kStartCycleDelay);
  std::optional<std::filesystem::path> tsx_path;
  if (a.value("--tsx")) tsx_path = tool.user_path(*a.value("--tsx"));
  std::optional<Tileset> earlier;
  if (tsx_path && !a.has("--renumber")) earlier = earlier_tileset(*tsx_path);
  if (earlier) earlier = with_phase_keys(std::move(*earlier));

  std::vector<Cell> given = sheet_cells(tool, a.words, palette);
  if (a.has("--animate")) given = with_phases(tool, std::move(given));
  const std::vector<Cell> cells =
      placed_cells(tool, given, earlier ? &*earlier : nullptr, tsx_path.value_or(""));
  const Animations animated =
      a.has("--animate") ? animations(cells, step_milliseconds(delay)) : Animations{};
  const int count = static_cast<int>(cells.size());
  const int columns = columns_given > 0 ? columns_given : std::min(count, 16);
  const SheetLayout layout = sheet_layout(count, columns, spacing, margin);
  if (layout.width() > kMaxSide || layout.height() > kMaxSide) {
    throw WorkError("the sheet would be " + std::to_string(layout.width()) + " by " +
                    std::to_string(layout.height()) +
                    " pixels, more than 65535 a side; give more or fewer --columns");
  }
  std::set<int> palettes;
  for (const Cell& c : cells) {
    if (!c.blank()) palettes.insert(c.palette);
  }
  const bool indexed = palettes.size() == 1;

  const std::filesystem::path picture = tool.user_path(*a.value("-o"));
  const bool force = a.has("--force");
  FileBatch batch;
  OutputFile out(batch, picture, force);
  std::optional<OutputFile> tsx;
  if (tsx_path) {
    tsx.emplace(batch, *tsx_path, force);
    Tileset t;
    t.name = picture.stem().string();
    t.spacing = spacing;
    t.margin = margin;
    t.tile_count = count;
    t.columns = columns;
    t.image_source = relative_image_path(picture, *tsx_path);
    t.image_width = layout.width();
    t.image_height = layout.height();
    put_text(*tsx, tsx_head(t));
  }
  write_sheet(tool, out, cells, layout, indexed, tsx ? &*tsx : nullptr, animated);
  if (tsx) {
    std::unordered_map<std::string, int> ids;
    for (size_t k = 0; k < cells.size(); ++k) {
      if (!cells[k].blank() && !cells[k].phase) ids.emplace(cells[k].name(), static_cast<int>(k));
    }
    put_text(*tsx, tsx_wangsets(sheet_wang_sets(tool, ids)));
    put_text(*tsx, tsx_tail());
    tsx->commit();
  }
  try {
    batch.commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  const bool to_standard_output = is_standard_output(*a.value("-o"));
  if (!indexed && !tool.quiet) {
    (to_standard_output ? tool.err : tool.out)
        << "The tiles use palettes " << palette_list(palettes)
        << ": the sheet is truecolour, with the unused cells transparent.\n";
  }
  const auto tiles =
      std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return !c.blank(); });
  std::string what = tool.shown(picture) + " (" + std::to_string(tiles) +
                     (tiles == 1 ? " tile, " : " tiles, ") + std::to_string(layout.columns) +
                     " by " + std::to_string(layout.rows) + ")";
  if (tsx_path) what += " and " + tool.shown(*tsx_path);
  tool.wrote(what, to_standard_output);
}

}  // namespace

const Command kSheetCommand = {
    "sheet",
    "[NAME...]",
    "tiles in one tileset picture, with a Tiled tileset",
    "Usage: moxtool sheet [NAME...] -o FILE.png [--columns N] [--spacing S]\n"
    "                     [--margin M] [--palette N]\n"
    "                     [--tsx FILE.tsx [--renumber] [--animate [--delay D]]]\n"
    "                     [--force] [-q]\n"
    "Puts the named tiles, or all catalogued ones in catalogue order, into one\n"
    "tileset picture. It is indexed when all tiles share one palette (or\n"
    "--palette is given), otherwise truecolour with the unused cells transparent.\n"
    "The picture and the tileset replace older ones together, once both are\n"
    "written whole.\n",
    kOptions,
    run_sheet};

}  // namespace mox::tool
