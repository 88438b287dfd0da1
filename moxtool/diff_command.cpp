/*
 * Compares two library files of one kind and prints a line for each difference. Each operand is
 * resolved to a path and a kind, the kinds must agree, then both files are read and handed to the
 * comparison for that kind. For tiles, a picture can be drawn along the way. The exit status
 * follows from whether any line was produced.
 */
#include <array>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/library_diff.h"
#include "moxtool/library_operand.h"
#include "moxtool/outcome_status.h"
#include "moxtool/output_file.h"
#include "moxtool/side_by_side.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--png", "FILE",
     "tiles: a picture of the old, the new and the changed\n"
     "pixels marked, side by side"},
    {"--scale", "K", "the picture's pixels K by K (1 to 64, default 4)"},
    {"--palette", "N",
     "draw the tiles in palette N (default: the one the\n"
     "catalogue gives the tile, else 1)"},
    {"--as", "KIND",
     "what files whose names do not tell hold: tile,\n"
     "palettes or catalogue (default: what the other's\n"
     "name tells)"},
    {"--force", nullptr, "replace a read-only picture too"},
};

void draw_tiles(const Tool& tool, const Arguments& a, const std::string& name, const Tile& old_tile,
                const Tile& new_tile) {
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 4;
  // The name picks the catalogue's palette when --palette is absent. The panels below hold
  // pointers to colours, so it must stay alive until the picture is written.
  const Colours colours = tile_colours(tool.files, name, palette_option(a.value("--palette")));
  std::array<bool, kTilePixels> changed{};
  // Indexes are compared, not colours: two indexes that look alike in this palette are still
  // marked.
  for (size_t k = 0; k < kTilePixels; ++k) changed[k] = old_tile.indexes[k] != new_tile.indexes[k];
  const std::vector<Panel> panels = {{"old", old_tile, &colours, std::nullopt},
                                     {"new", new_tile, &colours, std::nullopt},
                                     {"changes", new_tile, &colours, changed}};
  const std::filesystem::path target = tool.user_path(*a.value("--png"));
  write_side_by_side(target, panels, scale, a.has("--force"));
  // The standard output holds the differences.
  tool.wrote(tool.shown(target), true);
}

std::vector<std::string> differences(const Tool& tool, const Arguments& a, const LibraryOperand& o,
                                     const LibraryOperand& n) {
  const std::vector<uint8_t> old_bytes = read_library_file(o.path, o.kind);
  const std::vector<uint8_t> new_bytes = read_library_file(n.path, n.kind);
  // run_diff has made sure that both kinds are equal, so switching on the new one's kind serves
  // both files.
  switch (n.kind) {
    case LibraryKind::Tile: {
      const Tile old_tile = tile_of(old_bytes, o.shown), new_tile = tile_of(new_bytes, n.shown);
      // Drawn even when the tiles are equal.
      if (a.value("--png")) draw_tiles(tool, a, n.name, old_tile, new_tile);
      return tile_differences(n.name, old_tile, new_tile);
    }
    case LibraryKind::Palettes:
      return palette_differences(palettes_of(old_bytes), palettes_of(new_bytes));
    case LibraryKind::Catalogue:
      return catalogue_differences(parse_records(old_bytes), parse_records(new_bytes));
  }
  return {};
}

void run_diff(Tool& tool, const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("diff needs two files: OLD NEW");
  const std::optional<LibraryKind> as = kind_option(a.value("--as"));
  // A blob saved under a name of its own (git show HEAD~1:tiles/moxidx.dat
  // > old.dat) is of the kind the other operand's name tells.
  const auto kind_for = [&](const std::string& word, const std::string& other) {
    // With "old.dat moxidx.dat" and no --as, the first word takes the catalogue kind from the
    // second, while the second gets nullopt since its own name tells. A given --as is passed on
    // for both.
    if (as || kind_told(word)) return as;
    return kind_told(other);
  };
  const LibraryOperand o = library_operand(tool, a.words[0], kind_for(a.words[0], a.words[1]));
  const LibraryOperand n = library_operand(tool, a.words[1], kind_for(a.words[1], a.words[0]));
  if (o.kind != n.kind) {
    throw UsageError(o.shown + " is " + kind_name(o.kind) + ", " + n.shown + " " +
                     kind_name(n.kind) + ": they cannot be compared");
  }
  if (a.value("--png") && n.kind != LibraryKind::Tile) {
    throw UsageError("--png draws tiles; " + n.shown + " is " + kind_name(n.kind));
  }
  // Reading and drawing run inside this call because 1 means different here, while report_failure
  // gives a WorkError that same number; the usage text promises 2 for an error.
  run_for_outcome(tool, [&] {
    // The whole list is made before the first line goes out, so a failed read or picture leaves no
    // partial list.
    const std::vector<std::string> lines = differences(tool, a, o, n);
    for (const std::string& line : lines) tool.out << line << '\n';
    return lines.empty() ? 0 : 1;
  });
}

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in commands.h is what lets other files link to it.
const Command kDiffCommand = {
    "diff",
    "OLD NEW",
    "how two tiles, palettes or catalogues differ",
    "Usage: moxtool diff OLD NEW [--png FILE [--scale K] [--palette N]] [--as KIND]\n"
    "OLD and NEW are each a tile name (a tile of the working directory) or a\n"
    "path to a .mox file, a palettes.dat or a moxidx.dat. One line a\n"
    "difference:\n"
    "  GRASS: 37 pixels changed in (3,4)-(20,11)\n"
    "  palette 2: colour 5 12 40 63 -> 12 41 63\n"
    "  catalogue: + ROCK palette 3\n"
    "Exit status, as diff's: 0 the same, 1 different, 2 an error.\n",
    kOptions,
    run_diff};

}  // namespace mox::tool
