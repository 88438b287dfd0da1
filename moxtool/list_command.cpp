/*
 * Prints the stored catalogue and then the tile files it does not list, each with the state found
 * by reading its tile file during the run. The same two loops serve both forms: --tsv writes bare
 * fields with tabs between them, the other form pads columns and adds a heading and remarks. The
 * catalogue is read once, and uncatalogued_tiles compares the directory with that same copy.
 */
#include <cstdio>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"
#include "moxtool/uncatalogued.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--tsv", nullptr,
     "tab-separated fields, one record a line, for scripts; a file\n"
     "that is not catalogued has - for its record and palette"},
};

void run_list(Tool& tool, const Arguments& a) {
  if (!a.words.empty()) throw UsageError("list takes no names");
  const bool tsv = a.has("--tsv");
  const Catalogue catalogue = read_catalogue(tool.files);
  for (const CatalogueEntry& e : catalogue.entries) {
    const std::string name = printable(e.name);
    const std::string state = tile_state(tool.files, read_tile(tool.files, e.name));
    if (tsv) {
      tool.out << e.record << '\t' << name << '\t' << e.palette << '\t' << state << '\n';
    } else {
      // Only the padded columns go through the buffer; the state follows through the stream, so
      // its length does not matter here. The name is padded to 8 places but not cut to them.
      char line[80];
      std::snprintf(line, sizeof line, "%5d  %-8s  %3d  ", e.record, name.c_str(), e.palette);
      tool.out << line << state << '\n';
    }
  }
  const std::vector<UncataloguedTile> loose = uncatalogued_tiles(tool.files, catalogue);
  if (!loose.empty() && !tsv) {
    // The blank line parts the heading from the records above it, so it is left out when there
    // were none.
    tool.out << (catalogue.entries.empty() ? "" : "\n")
             << "Not in the catalogue (moxtool add NAME... takes them in):\n";
  }
  for (const UncataloguedTile& t : loose) {
    const std::string state = tile_state(tool.files, read_tile(tool.files, t.name));
    if (tsv) {
      // The dashes keep the field count at four, as for a catalogued tile, so a script can split
      // both alike.
      tool.out << "-\t" << t.name << "\t-\t" << state << '\n';
    } else {
      char line[80];
      std::snprintf(line, sizeof line, "%5s  %-8s  %3s  ", "-", t.name.c_str(), "-");
      tool.out << line << state << " (" << printable(t.file);
      if (t.palette_before) {
        tool.out << "; palette " << *t.palette_before << " before its file went missing";
      }
      tool.out << ")\n";
    }
  }
  if (catalogue.trailing_bytes > 0) {
    tool.warn("moxidx.dat: " + std::to_string(catalogue.trailing_bytes) +
              " bytes at the end are no whole record");
  }
}

}  // namespace

const Command kListCommand = {
    "list",
    "",
    "the catalogue, with each tile file's state",
    "Usage: moxtool list [--tsv]\n"
    "Shows the catalogue as stored: each record's number, tile name, palette\n"
    "number and the state of its tile file: ok, missing, or damaged (too short,\n"
    "oversized length word, header not 39 by 39). Tile files in the directory\n"
    "that the catalogue does not list follow under a heading of their own;\n"
    "moxtool add takes them in. Without a catalogue the list is empty.\n",
    kOptions,
    run_list};

}  // namespace mox::tool
