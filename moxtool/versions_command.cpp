/*
 * Lists, draws and puts back the contents that were kept when a tile file or a palette was
 * replaced. run_versions picks the branch for tiles or the one for palettes; both get their
 * versions from list_versions, print them when nothing else is asked, and number them from 1 in
 * the order they come. A restore checks the number, reads the old bytes, keeps what is in place
 * now as a further version and then writes. For a tile, a record missing from the catalogue is
 * added as well.
 */
#include <cstdio>

#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/library_files.h"
#include "moxtool/output_file.h"
#include "moxtool/side_by_side.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"
#include "moxtool/uncatalogued.h"
#include "platform/versions.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--restore", "N", "put version N (1 is the newest) back in place"},
    {"--palette", "P", "palette P's kept versions instead of a tile's"},
    {"--png", "FILE",
     "a picture of the tile now and each kept version side by\n"
     "side, numbered as --restore numbers them"},
    {"--scale", "K", "the picture's pixels K by K (1 to 64, default 4)"},
};

// "2026-12-25 14:02:03", local time.
std::string local_time(int64_t seconds) {
  return local_time_text(seconds, "%Y-%m-%d %H:%M:%S");
}

// Entry k is printed as k + 1, the number that --restore takes.
void list(Tool& tool, const std::vector<KeptVersion>& kept, const std::string& what) {
  if (kept.empty()) {
    tool.out << what << ": no kept versions\n";
    return;
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    // Two 20-digit numbers with a 19-character time still make only 70 characters, so the line
    // fits.
    char line[80];
    std::snprintf(line, sizeof line, "%3zu  %s  %llu bytes\n", k + 1,
                  local_time(kept[k].replaced_at).c_str(),
                  static_cast<unsigned long long>(kept[k].bytes));
    tool.out << line;
  }
}

// Returns a reference into `kept`, so that list has to outlive the result. Number 1 is kept[0];
// with 3 versions, asking for 5 fails with "there are 3 kept versions, not 5".
const KeptVersion& chosen(const std::vector<KeptVersion>& kept, const std::string& number,
                          const std::string& what) {
  if (kept.empty()) throw WorkError(what + ": no kept versions");
  // The upper limit only bounds what is parsed; the number is held against the real count next.
  const int n = parse_number(number, 1, 1000000, "--restore");
  if (static_cast<size_t>(n) > kept.size()) {
    throw WorkError(what + ": there " +
                    (kept.size() == 1 ? "is 1 kept version"
                                      : "are " + std::to_string(kept.size()) + " kept versions") +
                    ", not " + std::to_string(n));
  }
  return kept[static_cast<size_t>(n - 1)];
}

std::vector<uint8_t> version_bytes(const KeptVersion& v) {
  return read_user_file(v.file, size_t{1} << 20);
}

// The tile now and each kept version, in the palette the catalogue gives
// the tile; a kept file that holds no whole tile is left out, and the
// numbers of the others stay.
void draw_versions(Tool& tool, const Arguments& a, const std::string& name, const std::string& file,
                   const std::vector<KeptVersion>& kept) {
  // A wrong scale is refused before the palette or any tile is read.
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 4;
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const CatalogueEntry* entry = catalogue.find(name);
  // The panels all point to this one set of colours, so it has to live until the picture is
  // written. A name without a record is drawn in the first palette.
  const Colours colours = shown_colours(
      read_palette(tool.files, entry ? checked_palette(*entry) : kFirstPaletteNumber));
  std::vector<Panel> panels;
  const TileRead now = read_tile(tool.files, name);
  // A present tile that does not decode gives no panel and no message; the kept versions are then
  // drawn without it.
  if (now.state == TileDecode::Ok) panels.push_back({"now", now.pixels, &colours, std::nullopt});
  for (size_t k = 0; k < kept.size(); ++k) {
    try {
      // The label is the place in `kept`, not among the panels: if version 2 holds no whole tile,
      // the picture shows now, 1 and 3, and --restore 3 still means the one labelled 3.
      panels.push_back(
          {std::to_string(k + 1), tile_of(version_bytes(kept[k]), file), &colours, std::nullopt});
    } catch (const WorkError& e) {
      tool.warn("version " + std::to_string(k + 1) + " left out: " + e.what());
    }
  }
  if (panels.empty()) throw WorkError(file + ": no tile and no kept versions to draw");
  const std::filesystem::path target = tool.user_path(*a.value("--png"));
  write_side_by_side(target, panels, scale);
  tool.wrote(tool.shown(target), is_standard_output(target.string()));
}

// --png and --restore exclude each other; with neither, the versions are listed and nothing is
// written.
void tile_versions(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("versions needs one tile name");
  const std::string name = checked_tile_name(a.words[0]);
  const std::string file = find_tile_file(tool.files, name);
  const std::vector<KeptVersion> kept = list_versions(tool.files.dir(), file);
  if (a.value("--png")) {
    if (a.value("--restore")) throw UsageError("--png and --restore go one at a time");
    return draw_versions(tool, a, name, file, kept);
  }
  if (!a.value("--restore")) return list(tool, kept, file);
  // A bad number throws here, before anything is written. The old bytes are read as an argument of
  // the write below, so they are in memory before the present tile is kept, which may push the
  // oldest version out.
  const KeptVersion& v = chosen(kept, *a.value("--restore"), file);
  const std::string when = local_time(v.replaced_at);
  // The tile there now is kept in turn, so a restore can be undone too.
  tool.files.write_whole_keeping_version(file, version_bytes(v));
  // Looked at once the file is back. A record that is still there keeps its palette; only a
  // missing one is added.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  if (!catalogue.find(name)) {
    // A tile whose record went while its file was away takes its palette.
    add_to_catalogue(tool.files, name,
                     PalettesBefore(tool.files).of(name).value_or(kFirstPaletteNumber));
  }
  tool.report() << file << ": the version replaced at " << when << " is back\n";
}

// Follows the same path as tile_versions, but for a palette's colours, with no picture to draw and
// no catalogue record to add.
void palette_versions(Tool& tool, const Arguments& a) {
  if (!a.words.empty()) throw UsageError("versions --palette P takes no tile name");
  if (a.value("--png")) throw UsageError("--png draws a tile's versions, not a palette's");
  const int n =
      parse_number(*a.value("--palette"), kFirstPaletteNumber, kLastPaletteNumber, "--palette");
  const std::string what = "palette " + std::to_string(n);
  const std::vector<KeptVersion> kept = list_versions(tool.files.dir(), palette_version_folder(n));
  if (!a.value("--restore")) return list(tool, kept, what);
  const KeptVersion& v = chosen(kept, *a.value("--restore"), what);
  // Read before keep_palette_version runs, since one more version may push the oldest out, and
  // that may be the one asked for.
  const std::vector<uint8_t> bytes = version_bytes(v);
  // Any other length is refused before something is kept or written. The copy below relies on this
  // to fill the array exactly.
  if (bytes.size() != kPaletteBytes) throw WorkError(v.file.string() + ": not a palette");
  Palette palette{};
  std::copy(bytes.begin(), bytes.end(), palette.begin());
  // The present colours have to be kept first: once write_palette has run, the library no longer
  // holds them.
  keep_palette_version(tool.files, n);
  write_palette(tool.files, n, palette);
  tool.report() << what << ": the colours replaced at " << local_time(v.replaced_at)
                << " are back\n";
}

// --palette alone decides the branch; a tile name given beside it is then refused by
// palette_versions.
void run_versions(Tool& tool, const Arguments& a) {
  if (a.value("--palette")) return palette_versions(tool, a);
  tile_versions(tool, a);
}

}  // namespace

const Command kVersionsCommand = {
    "versions",
    "NAME",
    "a tile's kept versions, and putting one back",
    "Usage: moxtool versions NAME [--restore N | --png FILE [--scale K]]\n"
    "       moxtool versions --palette P [--restore N]\n"
    "Whenever a program replaces a tile file (a save in an editor under a\n"
    "listed name, moxtool import, unsheet or recover with --force), the old file\n"
    "is kept first in .mox-versions/NAME.mox/ of the working directory, named\n"
    "by the time of the replacement; a palette replaced by palette import\n"
    "--force is kept in .mox-versions/palettes.dat.P/. The newest 20 of each\n"
    "and 50 MB in all are kept; the oldest go first. This lists them, newest\n"
    "first, with the time each was replaced; --restore N puts version N back,\n"
    "keeping what it replaces as the newest version in turn; --png FILE draws\n"
    "the tile now and each version side by side, in the tile's palette.\n",
    kOptions,
    run_versions};

}  // namespace mox::tool
