#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/tile_png.h"
#include "platform/directory.h"
#include "platform/file_error.h"
#include "platform/work_pool.h"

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

// What the command line asks for, checked.
struct ExportRequest {
  std::vector<std::string> names;
  std::optional<std::string> output;
  std::optional<int> palette;
  int scale = 1;
  Repeat repeat;
  bool force = false;
};

ExportRequest checked_request(const Arguments& a) {
  if (a.words.empty()) throw UsageError("export needs at least one tile name");
  ExportRequest r;
  r.palette = palette_option(a.value("--palette"));
  r.scale = a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 1;
  if (a.value("--repeat")) r.repeat = parse_repeat(*a.value("--repeat"), kMaxRepeat, "--repeat");
  for (const std::string& w : a.words) r.names.push_back(checked_tile_name(w));
  r.output = a.value("-o");
  r.force = a.has("--force");
  return r;
}

// The colours of every palette the tiles are shown in, read before the
// pictures are made side by side.
std::map<int, Colours> palettes_shown(const Tool& tool, const Catalogue& catalogue,
                                      const ExportRequest& r) {
  std::map<int, Colours> colours;
  for (const std::string& name : r.names) {
    const CatalogueEntry* e = catalogue.find(name);
    const int palette = r.palette ? *r.palette : e ? checked_palette(*e) : 0;
    if (palette > 0 && !colours.contains(palette)) {
      colours[palette] = shown_colours(read_palette(tool.files, palette));
    }
  }
  return colours;
}

// Each picture through a file of its own, one after another: for one tile
// (perhaps to the standard output), a target that is no regular file, or
// pictures too large to be held a few at a time.
void write_one(FileBatch& batch, const LoadedTile& tile, const std::filesystem::path& path,
               const Colours& colours, const ExportRequest& r) {
  OutputFile out(batch, path, r.force);
  try {
    write_tile_png(out.file(), tile.pixels, colours, r.scale, r.repeat.columns, r.repeat.rows);
  } catch (const std::runtime_error& e) {
    throw WorkError(path.string() + ": " + e.what());
  }
  out.commit();
}

// Whether the target is a regular file or nothing, to be replaced through
// the batch; a read-only one is refused unless --force.
bool plain_target(const std::filesystem::path& path, bool force) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return true;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Read-only by its permission bits counts too: root may write anything.
  if (!force && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) {
    throw WorkError(path.string() + ": the file is read-only; --force replaces it");
  }
  return true;
}

// The names in the pictures' directory, listed once: a target not there
// needs no look of its own. Nullopt when it cannot be listed.
std::optional<std::unordered_set<std::string>> names_there(const std::filesystem::path& dir) {
  try {
    std::unordered_set<std::string> names;
    for (DirectoryEntry& e : list_directory(dir)) names.insert(std::move(e.name));
    return names;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// Many pictures, a group at a time: on all cores each tile read, its
// picture encoded and its file made, all in one batch. A target that is
// no regular file goes through a file of its own.
void write_side_by_side(const Tool& tool, FileBatch& batch, const Catalogue& catalogue,
                        const Targets& targets, const ExportRequest& r,
                        const std::map<int, Colours>& colours) {
  const size_t side = static_cast<size_t>(kTileSize * r.scale);
  const size_t picture_bytes = side * side * static_cast<size_t>(r.repeat.columns * r.repeat.rows);
  // Each thread holds one picture at a time: a few megabytes in all.
  const size_t threads = std::min({WorkPool::default_threads(), size_t{8},
                                   (size_t{8} << 20) / std::max<size_t>(picture_bytes, 1)});
  WorkPool pool(threads);
  constexpr size_t group = 256;
  const auto there = names_there(targets.dir);
  std::vector<std::string> names;
  std::vector<std::filesystem::path> paths;
  for (size_t first = 0; first < r.names.size(); first += group) {
    names.clear();
    paths.clear();
    for (size_t k = first; k < std::min(first + group, r.names.size()); ++k) {
      std::filesystem::path path = targets.of(r.names[k]);
      if ((!there || there->contains(r.names[k] + ".png")) && !plain_target(path, r.force)) {
        const LoadedTile tile = load_tile(tool, catalogue, r.names[k], r.palette);
        write_one(batch, tile, path, colours.at(tile.palette), r);
        continue;
      }
      names.push_back(r.names[k]);
      paths.push_back(std::move(path));
    }
    const auto picture = [&](size_t k) {
      const LoadedTile tile = load_tile(tool, catalogue, names[k], r.palette);
      return tile_png_bytes(tile.pixels, colours.at(tile.palette), r.scale, r.repeat.columns,
                            r.repeat.rows);
    };
    try {
      batch.add_many(pool, paths, picture,
                     r.force ? FileBatch::ReadOnly::Replace : FileBatch::ReadOnly::Refuse);
    } catch (const FileError& e) {
      throw WorkError(e.what());
    }
  }
}

// Each picture goes to a new file; none replaces an older one before all
// are written, and a failure on the way leaves none.
void write_pictures(const Tool& tool, const Catalogue& catalogue, const Targets& targets,
                    const ExportRequest& r) {
  FileBatch batch;
  if (r.names.size() == 1) {
    const LoadedTile tile = load_tile(tool, catalogue, r.names[0], r.palette);
    write_one(batch, tile, targets.of(r.names[0]),
              shown_colours(read_palette(tool.files, tile.palette)), r);
  } else {
    write_side_by_side(tool, batch, catalogue, targets, r, palettes_shown(tool, catalogue, r));
  }
  try {
    batch.commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
}

void report_export(const Tool& tool, const Targets& targets, const ExportRequest& r) {
  if (r.names.size() == 1) {
    const std::filesystem::path path = targets.of(r.names[0]);
    tool.wrote(tool.shown(path), is_standard_output(path.string()));
  } else {
    tool.wrote(std::to_string(r.names.size()) + " pictures in " + tool.shown(targets.dir));
  }
}

void run_export(Tool& tool, const Arguments& a) {
  const ExportRequest request = checked_request(a);
  const Catalogue catalogue = read_catalogue(tool.files);
  std::optional<std::filesystem::path> made;
  const Targets where = targets(tool, request.names, request.output, made);
  try {
    write_pictures(tool, catalogue, where, request);
  } catch (...) {
    // A directory made for the pictures goes with them.
    std::error_code ec;
    if (made) std::filesystem::remove(*made, ec);
    throw;
  }
  report_export(tool, where, request);
}

}  // namespace

const Command kExportCommand = {
    "export",
    "NAME...",
    "tiles as indexed PNG pictures",
    "Usage: moxtool export NAME... [-o PATH] [--palette N] [--scale K]\n"
    "                      [--repeat C[xR]] [--force] [-q]\n"
    "Writes each tile as an indexed PNG picture (8-bit, the full 256-colour\n"
    "palette) in the palette it is catalogued with. All pictures are written\n"
    "whole before any replaces an older one.\n",
    kOptions,
    run_export};

}  // namespace mox::tool
