/*
 * Prints one library file as text. run_show resolves the operand, and text_of reads the file and
 * picks the decoder by its kind. The text is built whole before it is written, so an error on the
 * way leaves no partial text on the output.
 */
#include "formats/tile_file.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/library_operand.h"
#include "moxtool/library_text.h"

namespace mox::tool {

namespace {

// run_show does not look at --text, since text is the only form; the rule is here so that the
// option is accepted.
const OptionRule kOptions[] = {
    {"--text", nullptr, "as text (the only way there is, and what git's\ntextconv asks for)"},
    {"--as", "KIND", "what a file whose name does not tell holds: tile,\npalettes or catalogue"},
};

std::string text_of(const LibraryOperand& o) {
  const std::vector<uint8_t> bytes = read_library_file(o.path, o.kind);
  switch (o.kind) {
    case LibraryKind::Tile:
      // Only a failure to decode or print the tile becomes text. The file is read before the
      // switch, so one that cannot be read still fails the command.
      try {
        return tile_text(tile_of(bytes, o.shown));
      } catch (const WorkError& e) {
        // A failing textconv stops git diff and git log -p altogether: a
        // damaged tile in the history is told in its text instead.
        return std::string("# not a tile: ") + e.what() + " (" + std::to_string(bytes.size()) +
               " bytes)\n";
      }
    case LibraryKind::Palettes:
      return palettes_text(palettes_of(bytes));
    case LibraryKind::Catalogue:
      return catalogue_text(parse_records(bytes));
  }
  return "";
}

void run_show(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("show needs one file");
  tool.out << text_of(library_operand(tool, a.words[0], kind_option(a.value("--as"))));
}

}  // namespace

const Command kShowCommand = {
    "show",
    "FILE --text",
    "a tile, palettes or catalogue as text, for git",
    "Usage: moxtool show FILE --text [--as KIND]\n"
    "FILE is a tile name or a path to a .mox file, a palettes.dat or a\n"
    "moxidx.dat. A tile is 40 lines of its 40 colour indexes, a palette\n"
    "library one line a colour (\"palette 2 colour 5: 12 40 63\"), a catalogue\n"
    "one line a record (\"ROCK palette 3\"): what git's textconv takes, so\n"
    "that git diff and git log -p show the rows that changed.\n",
    kOptions,
    run_show};

}  // namespace mox::tool
