/*
 * Merges three versions of a library file and puts the result in OURS's place. run_merge settles
 * the kind first, then reads all three files and hands them to the driver for that kind. Each
 * driver decodes the sides, merges them, writes the result and only then tells the conflicts,
 * returning 0 for none and 1 for some. That number becomes the exit status through
 * run_for_outcome, which turns failures other than usage errors into 2.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/tile_file.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/library_files.h"
#include "moxtool/library_operand.h"
#include "moxtool/outcome_status.h"
#include "moxtool/side_by_side.h"
#include "moxtool/three_way.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--path", "NAME", "the file's path in the work tree (git's %P)"},
    {"--as", "KIND", "what the files hold when NAME does not tell: tile,\npalettes or catalogue"},
    {"--scale", "K", "the conflict picture's pixels K by K (1 to 64, default 4)"},
};

// The raw bytes of the three files; decoding is left to the driver of their kind.
struct Sides {
  std::optional<std::vector<uint8_t>> base;  // none: both sides added the file
  std::vector<uint8_t> ours, theirs;
};

// Everything is read before anything is written: a side that cannot be
// read leaves OURS as git made it.
Sides read_sides(const Arguments& a, const Tool& tool, LibraryKind kind) {
  Sides s;
  std::vector<uint8_t> base = read_library_file(tool.user_path(a.words[0]), kind);
  // An empty BASE counts as no base, since git passes an empty file when the two sides have no
  // common version. Only BASE is treated so: an empty OURS or THEIRS goes to the driver as it is.
  if (!base.empty()) s.base = std::move(base);
  s.ours = read_library_file(tool.user_path(a.words[1]), kind);
  s.theirs = read_library_file(tool.user_path(a.words[2]), kind);
  return s;
}

// The result in OURS's place, whole or not at all: a new file renamed over
// it. Not synced: OURS is git's scratch copy, read back at once and removed,
// and git writes the work tree's file without a sync of its own; a sync
// here would only slow a merge of many tiles.
void write_result(const Tool& tool, const std::string& ours, std::span<const uint8_t> bytes) {
  const std::filesystem::path p = tool.user_path(ours);
  const std::filesystem::path dir = p.parent_path();
  const std::string why = p.string() + ": cannot write the merge: ";
  std::string temp;
  // The temporary file is made in OURS's own directory because rename cannot move a file across
  // file systems. temp receives its name, which is joined to dir below.
  const int fd = named_new_file(dir, p.filename().string(), temp);
  if (fd < 0) throw WorkError(why + std::strerror(errno));
  const bool written = write_all(fd, bytes);
  // Saved at once, because the close that follows may set errno anew.
  const int error = errno;
  // close comes first in the condition so that the descriptor is released even after a failed
  // write. The rename runs only when both the write and the close succeeded, so a partial file
  // never takes OURS's place.
  if (::close(fd) != 0 || !written || ::rename((dir / temp).c_str(), p.c_str()) != 0) {
    // After a failed write the saved error is the cause; otherwise errno still holds that of close
    // or rename. The text is made before unlink can change errno.
    const std::string reason = std::strerror(written ? errno : error);
    ::unlink((dir / temp).c_str());
    throw WorkError(why + reason);
  }
}

// NAME.conflict.png beside the tile, in the palette its directory's
// catalogue gives it.
void draw_conflicts(const Tool& tool, const Arguments& a, const std::filesystem::path& path,
                    const std::optional<Tile>& base, const Tile& ours, const Tile& theirs,
                    const TileMerge& m) {
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 4;
  // The directory is that of --path, where the tracked tile lives, which need not be the working
  // directory or the place of git's temporary files.
  const Files beside(path.parent_path());
  const std::string name = path.stem().string();
  // When tile_name makes no tile name of the stem, the stem itself serves for the look-up.
  const Colours colours = tile_colours(beside, tile_name(name).value_or(name), std::nullopt);
  // The panels point at colours, so it has to live until the picture is written. A missing base is
  // drawn as a default Tile under the label "no base".
  const std::vector<Panel> panels = {
      {base ? "base" : "no base", base.value_or(Tile{}), &colours, std::nullopt},
      {"ours", ours, &colours, std::nullopt},
      {"theirs", theirs, &colours, std::nullopt},
      {"result", m.result, &colours, std::nullopt},
      {"conflicts", m.result, &colours, m.conflict}};
  const std::filesystem::path picture = path.parent_path() / (name + ".conflict.png");
  // The merge is already written by now, so a picture that cannot be made is only a warning and
  // the conflict status stays 1.
  try {
    write_side_by_side(picture, panels, scale);
    tool.out << "  see " << tool.shown(picture) << '\n';
  } catch (const WorkError& e) {
    tool.warn(std::string("no conflict picture: ") + e.what());
  }
}

// All three sides are decoded before the write, so a side that ends too early throws while OURS is
// still untouched. The picture comes after the write, and only when there are conflicts.
int tile_driver(const Tool& tool, const Arguments& a, const std::string& shown,
                const std::filesystem::path& path, const Sides& s) {
  std::optional<Tile> base;
  if (s.base) base = tile_of(*s.base, a.words[0]);
  const Tile ours = tile_of(s.ours, a.words[1]), theirs = tile_of(s.theirs, a.words[2]);
  const TileMerge m = merge_tiles(base, ours, theirs);
  write_result(tool, a.words[1], encode_tile(m.result));
  if (m.conflicts == 0) return 0;
  tool.out << shown << ": " << m.conflicts << (m.conflicts == 1 ? " pixel" : " pixels")
           << " changed to different colours on both sides; ours kept there\n";
  draw_conflicts(tool, a, path, base, ours, theirs, m);
  return 1;
}

int palettes_driver(const Tool& tool, const Arguments& a, const std::string& shown,
                    const Sides& s) {
  // Without a base the merge starts from an empty list of palettes.
  const PalettesMerge m = merge_palettes(s.base ? palettes_of(*s.base) : std::vector<Palette>{},
                                         palettes_of(s.ours), palettes_of(s.theirs));
  write_result(tool, a.words[1], palettes_bytes(m.result));
  for (const PaletteConflict& c : m.conflicts) {
    tool.out << shown << ": palette " << c.palette << " colour " << c.colour << " is "
             << colour_text(c.ours) << " here and " << colour_text(c.theirs)
             << " there; ours kept\n";
  }
  return m.conflicts.empty() ? 0 : 1;
}

int catalogue_driver(const Tool& tool, const Arguments& a, const std::string& shown,
                     const Sides& s) {
  // As with palettes, no base becomes an empty list, here of records.
  const CatalogueMerge m =
      merge_catalogues(s.base ? parse_records(*s.base) : std::vector<CatalogueRecord>{},
                       parse_records(s.ours), parse_records(s.theirs));
  write_result(tool, a.words[1], records_bytes(m.result));
  for (const CatalogueConflict& c : m.conflicts) {
    tool.out << shown << ": " << c.name << " has palette " << c.ours << " here and " << c.theirs
             << " there; ours kept\n";
  }
  return m.conflicts.empty() ? 0 : 1;
}

void run_merge(Tool& tool, const Arguments& a) {
  if (a.words.size() != 3) throw UsageError("merge needs three files: BASE OURS THEIRS");
  // Without --path the name of OURS stands in, both for telling the kind and for messages.
  const std::string where = a.value("--path").value_or(a.words[1]);
  const std::filesystem::path path = tool.user_path(where);
  std::optional<LibraryKind> kind = kind_option(a.value("--as"));
  if (!kind) kind = kind_of_file(path.filename().string());
  if (!kind) {
    throw UsageError(printable(where) +
                     ": cannot tell what it holds from its name; --as tile, palettes or "
                     "catalogue tells");
  }
  const std::string shown = printable(where);
  // The usage checks above stay outside, while reading and merging run inside, so that a file that
  // cannot be read ends as status 2 and is not mistaken for the conflict status 1.
  run_for_outcome(tool, [&] {
    const Sides s = read_sides(a, tool, *kind);
    switch (*kind) {
      case LibraryKind::Tile:
        return tile_driver(tool, a, shown, path, s);
      case LibraryKind::Palettes:
        return palettes_driver(tool, a, shown, s);
      case LibraryKind::Catalogue:
        return catalogue_driver(tool, a, shown, s);
    }
    // Each kind returns from the switch; this only gives the lambda a value on the path after it.
    return 2;
  });
}

}  // namespace

const Command kMergeCommand = {
    "merge",
    "BASE OURS THEIRS",
    "git's merge driver, tiles merged pixel by pixel",
    "Usage: moxtool merge BASE OURS THEIRS --path NAME [--as KIND] [--scale K]\n"
    "A merge driver for git (moxtool git setup names it): BASE, OURS and\n"
    "THEIRS are git's %O %A %B, NAME its %P. A tile merges pixel by pixel: a\n"
    "pixel one side changed takes that side's colour, one both changed alike\n"
    "takes it, one changed to two colours is a conflict and keeps ours. A\n"
    "catalogue is the union of both sides' records, each name's palette\n"
    "merged the same way, sorted as the editors' start sorts it; a palette\n"
    "library merges each colour of each palette, and palettes either side\n"
    "added stay. The result replaces OURS whole. With conflicts they are\n"
    "told, a tile's are drawn in NAME.conflict.png beside it (base, ours,\n"
    "theirs, the result, and the conflicts marked), and the exit status is\n"
    "1, so that git reports the conflict. Files that are not what NAME says\n"
    "(short, damaged, a directory) are status 2 and OURS stays as it was.\n",
    kOptions,
    run_merge};

}  // namespace mox::tool
