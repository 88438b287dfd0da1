#include <map>
#include <stdexcept>
#include <system_error>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/tile_png.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "PATH",
     "one tile: the picture (default NAME.png; - for the\n"
     "standard output); several: the directory for the\n"
     "NAME.png pictures (default: here)"},
    {"--palette", "N",
     "this palette (1 to 100) instead; a tile that is not\n"
     "catalogued needs it"},
    {"--scale", "K", "each pixel K by K pixels (1 to 64, default 1)"},
    {"--repeat", "CxR",
     "the tile C times across and R times down, so that the\n"
     "seams show (C alone: C by C; 1 to 64)"},
    {"--force", nullptr, "replace read-only pictures too"},
    {"-q", nullptr, "no line about what was written"},
};

// Where each picture goes: a file for one tile, else a directory, which is
// made when missing.
struct Targets {
  std::optional<std::filesystem::path> file;
  std::filesystem::path dir;

  std::filesystem::path of(const std::string& name) const {
    return file ? *file : dir / (name + ".png");
  }
};

Targets targets(const Tool& tool, const std::vector<std::string>& names,
                const std::optional<std::string>& output,
                std::optional<std::filesystem::path>& made) {
  Targets t{std::nullopt, tool.start_dir};
  std::error_code ec;
  if (output) {
    if (is_standard_output(*output) && names.size() > 1) {
      throw UsageError("-o " + *output + " takes one tile; several go to a directory");
    }
    const std::filesystem::path p = tool.user_path(*output);
    if (names.size() == 1 && !std::filesystem::is_directory(p, ec)) return {p, {}};
    if (!std::filesystem::is_directory(p, ec)) {
      if (std::filesystem::exists(p, ec)) throw WorkError(p.string() + ": not a directory");
      if (!std::filesystem::create_directory(p, ec)) {
        throw WorkError(p.string() + ": cannot make the directory: " + ec.message());
      }
      made = p;
    }
    t.dir = p;
  }
  return t;
}

void write_pictures(const Tool& tool, const Catalogue& catalogue,
                    const std::vector<std::string>& names, const Targets& targets,
                    std::optional<int> palette, int scale, Repeat repeat, bool force) {
  std::map<int, Colours> colours;
  FileBatch batch;
  bool to_standard_output = false;
  for (size_t k = 0; k < names.size(); ++k) {
    const LoadedTile tile = load_tile(tool, catalogue, names[k], palette);
    if (!colours.contains(tile.palette)) {
      colours[tile.palette] = shown_colours(read_palette(tool.files, tile.palette));
    }
    const std::filesystem::path path = targets.of(names[k]);
    OutputFile out(batch, path, force);
    to_standard_output = is_standard_output(path.string());
    try {
      write_tile_png(out.file(), tile.pixels, colours[tile.palette], scale, repeat.columns,
                     repeat.rows);
    } catch (const std::runtime_error& e) {
      throw WorkError(path.string() + ": " + e.what());
    }
    out.commit();
  }
  try {
    batch.commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  if (names.size() == 1) {
    tool.wrote(tool.shown(targets.of(names[0])), to_standard_output);
  } else {
    tool.wrote(std::to_string(names.size()) + " pictures in " + tool.shown(targets.dir));
  }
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

  // Each picture goes to a new file; none replaces an older one before all
  // are written, and a failure on the way leaves none.
  const Catalogue catalogue = read_catalogue(tool.files);
  std::optional<std::filesystem::path> made;
  const Targets where = targets(tool, names, a.value("-o"), made);
  try {
    write_pictures(tool, catalogue, names, where, palette, scale, repeat, a.has("--force"));
  } catch (...) {
    // A directory made for the pictures goes with them.
    std::error_code ec;
    if (made) std::filesystem::remove(*made, ec);
    throw;
  }
}

}  // namespace

const Command kExportCommand = {
    "export",
    "NAME...",
    "tiles as indexed PNG pictures",
    "Usage: moxtool export NAME... [-o PATH] [--palette N] [--scale K] [--repeat C[xR]]\n"
    "                      [--force] [-q]\n"
    "Writes each tile as an indexed PNG picture (8-bit, the full 256-colour\n"
    "palette) in the palette it is catalogued with. All pictures are written\n"
    "whole before any replaces an older one.\n",
    kOptions,
    run_export};

}  // namespace mox::tool
