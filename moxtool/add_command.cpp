#include <set>

#include "formats/catalogue.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--palette", "N", "the palette the tiles were drawn in (1 to 100, default 1)"},
};

void run_add(Tool& tool, const Arguments& a) {
  if (a.words.empty()) throw UsageError("add needs at least one tile name");
  const int palette = palette_option(a.value("--palette")).value_or(1);
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& w : a.words) {
    const std::string name = checked_tile_name(w);
    if (seen.insert(name).second) names.push_back(name);
  }
  // Every file is checked before the first record is written.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  for (const std::string& name : names) {
    if (catalogue.find(name)) throw WorkError(name + ": in the catalogue already");
    const TileRead r = read_tile(tool.files, name);
    if (r.state == TileDecode::Missing) throw WorkError(name + ": no tile file " + r.file);
    if (r.state != TileDecode::Ok) throw WorkError(r.file + ": " + describe(r.state));
  }
  {
    CatalogueUpdate update(tool.files);
    for (const std::string& name : names) update.set(name, palette);
  }
  tool.out << names.size() << (names.size() == 1 ? " tile" : " tiles") << " catalogued in palette "
           << palette << '\n';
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
