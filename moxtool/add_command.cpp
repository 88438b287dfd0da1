/*
 * Adds catalogue records for tile files already lying in the working directory. The names are
 * checked and stripped of duplicates, every file is read and decoded, a palette is chosen for each
 * tile, and the records go out together in one update. A catalogued tile or a file that does not
 * decode throws before that update, so the order of checking first and writing last must stay.
 */
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/catalogue.h"
#include "formats/palette_library.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"
#include "moxtool/uncatalogued.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--palette", "N",
     "the palette the tiles were drawn in (1 to 100; default: the\n"
     "one an editor's start-up dropped with the tile's record while\n"
     "its file was away, else 1)"},
};

// "N tiles catalogued in palette P", or in each palette when they differ.
std::string added_line(const std::vector<std::pair<std::string, int>>& records) {
  // The map is ordered, so palettes are listed by rising number: records in palettes 3, 1 and 1
  // give "3 tiles catalogued: 2 in palette 1, 1 in palette 3".
  std::map<int, size_t> per_palette;
  for (const auto& [name, palette] : records) ++per_palette[palette];
  const auto tiles = [](size_t n) { return std::to_string(n) + (n == 1 ? " tile" : " tiles"); };
  std::string line = tiles(records.size()) + " catalogued";
  if (per_palette.size() == 1) return line + " in palette " + std::to_string(records[0].second);
  const char* between = ": ";
  for (const auto& [palette, n] : per_palette) {
    line += between + std::to_string(n) + " in palette " + std::to_string(palette);
    between = ", ";
  }
  return line;
}

void run_add(Tool& tool, const Arguments& a) {
  if (a.words.empty()) throw UsageError("add needs at least one tile name");
  const std::optional<int> given = palette_option(a.value("--palette"));
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& w : a.words) {
    const std::string name = checked_tile_name(w);
    // Duplicates are judged on the checked name, and the vector keeps the order in which names
    // were first given.
    if (seen.insert(name).second) names.push_back(name);
  }
  // Every file is checked before the first record is written.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  for (const std::string& name : names) {
    if (catalogue.find(name)) throw WorkError(name + ": in the catalogue already");
    const TileRead r = read_tile(tool.files, name);
    const std::string state = tile_state(tool.files, r);
    // tile_state may say something other than the bare description of a missing file; that text
    // then goes out through the next check, since Missing is not Ok either.
    if (r.state == TileDecode::Missing && state == describe(r.state)) {
      throw WorkError(name + ": no tile file " + r.file);
    }
    if (r.state != TileDecode::Ok) throw WorkError(r.file + ": " + state);
  }
  // Without --palette, a tile whose record the editors dropped while its
  // file was away takes that record's palette again.
  const PalettesBefore before(tool.files);
  std::vector<std::pair<std::string, int>> records;
  for (const std::string& name : names) {
    // --palette wins over an earlier record's palette, and kFirstPaletteNumber is left for a tile
    // with neither.
    records.emplace_back(name, given ? *given : before.of(name).value_or(kFirstPaletteNumber));
  }
  CatalogueUpdate(tool.files).set_all(records);
  tool.report() << added_line(records) << '\n';
}

}  // namespace

const Command kAddCommand = {
    "add",
    "NAME...",
    "tile files copied into the directory, catalogued",
    "Usage: moxtool add NAME... [--palette N]\n"
    "Catalogues tile files that are in the working directory but not in the\n"
    "catalogue, such as ROCK.MOX copied in from elsewhere (any case of the\n"
    "name), so that the editors' browser, list and sheet show them. Each file\n"
    "must hold a whole tile; nothing is catalogued when one does not.\n",
    kOptions,
    run_add};

}  // namespace mox::tool
