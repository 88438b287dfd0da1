/*
 * Writes tiles as PNG pictures, enlarged and repeated as the options ask. run_export first checks
 * the options and names, then loads the tiles and their palettes, then has targets choose the
 * paths, and only then writes. The tiles, colours and paths are parallel lists, so entry k of each
 * belongs to the same picture.
 */
#include <system_error>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/tile_png.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "PATH",
     "one tile: the picture (default NAME.png); several: the\n"
     "directory for the NAME.png pictures (default: here)"},
    {"--palette", "N",
     "this palette (1 to 100) instead; a tile that is not\n"
     "catalogued needs it"},
    {"--scale", "K", "each pixel K by K pixels (1 to 64, default 1)"},
    {"--repeat", "CxR",
     "the tile C times across and R times down, so that the\n"
     "seams show (C alone: C by C; 1 to 64)"},
};

// Where each picture goes: a file for one tile, else a directory, which is
// made when missing.
std::vector<std::filesystem::path> targets(const Tool& tool, const std::vector<LoadedTile>& tiles,
                                           const std::optional<std::string>& output) {
  std::vector<std::filesystem::path> paths;
  std::filesystem::path dir = tool.start_dir;
  std::error_code ec;
  if (output) {
    const std::filesystem::path p = tool.user_path(*output);
    // A lone tile takes the path as its file name, with or without .png, unless a directory is
    // there already; then the picture goes into it under the tile's name.
    if (tiles.size() == 1 && !std::filesystem::is_directory(p, ec)) return {p};
    if (!std::filesystem::is_directory(p, ec)) {
      if (std::filesystem::exists(p, ec)) throw WorkError(p.string() + ": not a directory");
      // create_directory makes the last part of the path only, so a missing parent is an error.
      if (!std::filesystem::create_directory(p, ec)) {
        throw WorkError(p.string() + ": cannot make the directory: " + ec.message());
      }
    }
    dir = p;
  }
  for (const LoadedTile& t : tiles) paths.push_back(dir / (t.name + ".png"));
  return paths;
}

void run_export(Tool& tool, const Arguments& a) {
  if (a.words.empty()) throw UsageError("export needs at least one tile name");
  const std::optional<int> palette = palette_option(a.value("--palette"));
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 1;
  const Repeat repeat =
      a.value("--repeat") ? parse_repeat(*a.value("--repeat"), kMaxRepeat, "--repeat") : Repeat{};
  std::vector<std::string> names;
  for (const std::string& w : a.words) names.push_back(checked_tile_name(w));

  // Every tile is read and checked before the first picture is written.
  const Catalogue catalogue = read_catalogue(tool.files);
  std::vector<LoadedTile> tiles;
  for (const std::string& n : names) tiles.push_back(load_tile(tool, catalogue, n, palette));
  std::vector<Colours> colours;
  // Looked up by each tile's own palette number, so the tiles of one call may differ in their
  // colours.
  for (const LoadedTile& t : tiles)
    colours.push_back(shown_colours(read_palette(tool.files, t.palette)));
  // Comes after all the loading because it may make the directory; a tile that fails to load thus
  // leaves no empty directory behind.
  const auto paths = targets(tool, tiles, a.value("-o"));

  for (size_t k = 0; k < tiles.size(); ++k) {
    write_tile_png(paths[k], tiles[k].pixels, colours[k], scale, repeat.columns, repeat.rows);
  }
}

}  // namespace

const Command kExportCommand = {
    "export",
    "NAME...",
    "tiles as indexed PNG pictures",
    "Usage: moxtool export NAME... [-o PATH] [--palette N] [--scale K] [--repeat C[xR]]\n"
    "Writes each tile as an indexed PNG picture (8-bit, the full 256-colour\n"
    "palette) in the palette it is catalogued with.\n",
    kOptions,
    run_export};

}  // namespace mox::tool
