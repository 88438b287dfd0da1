/*
 * Carries out the sheet command in four steps: check the options, plan the sheet, write the
 * picture and the tileset, and report. run_sheet passes a SheetRequest and then a SheetPlan from
 * step to step, both constant once built. Refusals over options, an unreadable earlier tileset, an
 * edited picture or an oversized sheet come before an output is opened. A cell's index in the plan
 * is its tile id in the tileset, and the later steps rely on that order.
 */
#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "formats/tsx.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/cycling_frames.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/sheet_animation.h"
#include "moxtool/sheet_cells.h"
#include "moxtool/sheet_digest.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/sheet_picture.h"
#include "moxtool/sheet_terrains.h"
#include "moxtool/tiles.h"
#include "platform/file_error.h"
#include "platform/versions.h"

namespace mox::tool {

namespace {

// A null value name marks a plain switch, which is read with has() rather than value().
const OptionRule kOptions[] = {
    {"-o", "FILE.png", "the tileset picture (required; - for the standard output)"},
    {"--columns", "N", "tiles a row (default: up to 16)"},
    {"--spacing", "S", "pixels between tiles (default 0)"},
    {"--margin", "M", "pixels around the tiles (default 0)"},
    {"--palette", "N", "all tiles in this palette (1 to 100)"},
    {"--tsx", "FILE",
     "also a Tiled tileset for the picture, each tile's name as\n"
     "its property \"name\". When FILE is there already, each tile\n"
     "it names keeps its id (its place in the picture), so maps\n"
     "made on it stay as they are: new tiles take the places after\n"
     "the earlier ones, and a tile that is gone (or whose file is\n"
     "missing or damaged) leaves its place blank, to take it again\n"
     "when it comes back"},
    {"--renumber", nullptr, "with --tsx: the tiles in order again, without gaps"},
    {"--animate", nullptr,
     "with --tsx: a tile with cycling colours (102 to 127) gets its 26\n"
     "phases as tiles and an animation of them at the editor's pace"},
    {"--delay", "D", "with --animate: the editor's cycle delay, 0 to 750 (default 150)"},
    {"--force", nullptr,
     "replace a read-only picture or tileset too, and a picture\n"
     "edited since sheet wrote it that unsheet has not taken in\n"
     "(kept in .mox-versions first)"},
    {"-q", nullptr, "no line about what was written"},
};

constexpr int kMaxColumns = 1000;
constexpr int kMaxGap = 1000;
// Checked against the finished layout, as allowed options can exceed it together: 1000 columns
// with a spacing of 100 take 40000 + 99900 pixels before margins.
constexpr int kMaxSide = 65535;

// What the command line asks for, checked.
struct SheetRequest {
  std::filesystem::path picture;
  bool to_standard_output = false;
  std::optional<std::filesystem::path> tsx;
  // A picture or a tileset on the standard output: the lines go to the
  // error stream, so that no text mixes with it.
  bool text_to_error_stream = false;
  std::optional<int> palette;
  int spacing = 0;
  int margin = 0;
  int columns = 0;  // 0: not given
  bool renumber = false;
  bool animate = false;
  int delay = kStartCycleDelay;
  bool force = false;
};

// The option pairs are checked before values are parsed, so a stray --delay is refused for lacking
// --animate whatever its number.
SheetRequest checked_request(const Tool& tool, const Arguments& a) {
  if (!a.value("-o")) throw UsageError("sheet needs -o FILE.png");
  if (a.has("--renumber") && !a.has("--tsx")) throw UsageError("--renumber goes with --tsx");
  if (a.has("--animate") && !a.has("--tsx")) throw UsageError("--animate goes with --tsx");
  if (a.has("--delay") && !a.has("--animate")) throw UsageError("--delay goes with --animate");
  // The fallback is not held to min and max, which lets --columns require at least 1 while its
  // absence gives 0, read later as not given.
  const auto number = [&](const char* option, int min, int max, int fallback) {
    const auto v = a.value(option);
    return v ? parse_number(*v, min, max, option) : fallback;
  };
  SheetRequest r;
  r.picture = tool.user_path(*a.value("-o"));
  r.to_standard_output = is_standard_output(*a.value("-o"));
  if (a.value("--tsx")) r.tsx = tool.user_path(*a.value("--tsx"));
  const bool tsx_to_standard_output = a.value("--tsx") && is_standard_output(*a.value("--tsx"));
  if (r.to_standard_output && tsx_to_standard_output) {
    throw UsageError("-o and --tsx cannot both be the standard output");
  }
  r.text_to_error_stream = r.to_standard_output || tsx_to_standard_output;
  r.palette = palette_option(a.value("--palette"));
  r.spacing = number("--spacing", 0, kMaxGap, 0);
  r.margin = number("--margin", 0, kMaxGap, 0);
  r.columns = number("--columns", 1, kMaxColumns, 0);
  r.renumber = a.has("--renumber");
  r.animate = a.has("--animate");
  r.delay = number("--delay", 0, kSlowestCycleDelay, kStartCycleDelay);
  r.force = a.has("--force");
  return r;
}

// Up to ten palettes are listed in full, as in "3, 7 and 12". From eleven on, the first eight are
// followed by "others".
std::string palette_list(const std::set<int>& palettes) {
  std::string text;
  size_t k = 0;
  for (const int p : palettes) {
    if (k > 0) text += k + 1 == palettes.size() ? " and " : ", ";
    if (k == 8 && palettes.size() > 10) {
      text += "others";
      break;
    }
    text += std::to_string(p);
    ++k;
  }
  return text;
}

// The picture's path as seen from the tileset's directory.
std::string relative_image_path(const std::filesystem::path& picture,
                                const std::filesystem::path& tileset) {
  // Both paths are resolved first, which works for a picture not yet written as well. A picture
  // /a/img/s.png and a tileset in /a/maps give ../img/s.png; paths with no common root give an
  // empty result, and the picture's own path is used.
  std::error_code ec;
  const auto from = std::filesystem::weakly_canonical(tileset.parent_path(), ec);
  const auto to = std::filesystem::weakly_canonical(picture, ec);
  const auto rel = to.lexically_relative(from);
  return (ec || rel.empty() ? picture : rel).generic_string();
}

// The tileset that an earlier sheet wrote at `path`, when there is one.
std::optional<TsxReadResult> earlier_tileset(const std::filesystem::path& path) {
  // No file gives nullopt, while a file that cannot be used gives a result with ok false:
  // sheet_plan starts afresh in the first case and refuses the second unless --renumber is given.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  TsxReadResult r =
      read_tsx(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (r.ok && (r.tileset.tile_width != kTileSize || r.tileset.tile_height != kTileSize)) {
    r.ok = false;
    r.error = "its tiles are not 40 by 40";
  }
  return r;
}

// Whether the picture that the tileset was written with has been edited
// since: its pixels are not those the tileset records. A picture that
// cannot be read counts as edited; without a record nothing can be told.
bool picture_edited(const SheetRequest& r, const TsxReadResult* earlier) {
  if (r.to_standard_output || !earlier || !earlier->ok || earlier->tileset.pixels_digest.empty()) {
    return false;
  }
  std::error_code ec;
  // A picture that is not there has no edits to lose.
  if (!std::filesystem::is_regular_file(r.picture, ec)) return false;
  const auto recorded =
      std::filesystem::weakly_canonical(r.tsx->parent_path() / earlier->tileset.image_source, ec);
  // The tileset may have been written with a different picture, and its digest then says nothing
  // about this one.
  if (ec || recorded != std::filesystem::weakly_canonical(r.picture, ec)) return false;
  return picture_file_digest(r.picture) != earlier->tileset.pixels_digest;
}

// What will be written: every place of the sheet and how it is laid out.
struct SheetPlan {
  std::vector<Cell> cells;
  std::vector<GonePlace> newly_gone;
  Animations animated;
  SheetLayout layout;
  std::set<int> palettes;
  bool indexed = true;
  bool keep_old_picture = false;  // edited, and --force replaces it
};

SheetPlan sheet_plan(const Tool& tool, const SheetRequest& r,
                     const std::vector<std::string>& words) {
  std::optional<TsxReadResult> earlier;
  if (r.tsx) earlier = earlier_tileset(*r.tsx);
  // Ids can be kept only from a tileset that was read. --renumber gives the tiles new ids, so an
  // unusable old file does not stand in its way.
  if (earlier && !earlier->ok && !r.renumber) {
    throw WorkError(r.tsx->string() + ": " + earlier->error +
                    "; the tiles' ids cannot be kept (--renumber writes a new tileset)");
  }
  SheetPlan plan;
  // The picture is looked at with --renumber too: that option gives up the old ids, not the edits.
  if (picture_edited(r, earlier ? &*earlier : nullptr)) {
    if (!r.force) {
      throw WorkError(r.picture.string() +
                      ": edited since sheet wrote it, and unsheet has not taken the edits "
                      "in; unsheet takes them in, --force replaces the picture (the old one "
                      "kept in " +
                      kVersionsFolder + ")");
    }
    plan.keep_old_picture = true;
  }
  std::optional<Tileset> places_from;
  // The phases of the old tileset need keys in the form that Cell::key() gives, or placed_cells
  // would not find their old places.
  if (earlier && earlier->ok && !r.renumber) places_from = with_phase_keys(earlier->tileset);

  std::vector<Cell> given = sheet_cells(tool, words, r.palette);
  if (r.animate) given = with_phases(tool, std::move(given));
  PlacedCells placed = placed_cells(given, places_from ? &*places_from : nullptr);
  plan.cells = std::move(placed.cells);
  plan.newly_gone = std::move(placed.newly_gone);
  // Made from the placed cells, as only their order gives the final ids.
  if (r.animate) plan.animated = animations(plan.cells, step_milliseconds(r.delay));
  const int count = static_cast<int>(plan.cells.size());
  // A sheet of 5 cells is 5 wide by default and one of 40 is 16 wide, in 3 rows. Blank places
  // count as cells here.
  const int columns = r.columns > 0 ? r.columns : std::min(count, 16);
  plan.layout = sheet_layout(count, columns, r.spacing, r.margin);
  if (plan.layout.width() > kMaxSide || plan.layout.height() > kMaxSide) {
    throw WorkError("the sheet would be " + std::to_string(plan.layout.width()) + " by " +
                    std::to_string(plan.layout.height()) +
                    " pixels, more than 65535 a side; give more or fewer --columns");
  }
  for (const Cell& c : plan.cells) {
    // A gone tile's cell has palette 0. Counting it could add a second palette and turn a
    // one-palette sheet truecolour.
    if (!c.blank()) plan.palettes.insert(c.palette);
  }
  plan.indexed = plan.palettes.size() <= 1;
  return plan;
}

// The picture and the tileset, replacing the old ones together.
SheetWritten write_sheet_files(const Tool& tool, const SheetRequest& r, const SheetPlan& plan) {
  // Both files join one batch. Each is finished with its own commit() before batch.commit() puts
  // them in place, so an exception while writing leaves that last step undone.
  FileBatch batch;
  OutputFile out(batch, r.picture, r.force,
                 plan.keep_old_picture ? FileBatch::Old::KeepVersion : FileBatch::Old::Drop);
  std::optional<OutputFile> tsx;
  if (r.tsx) {
    tsx.emplace(batch, *r.tsx, r.force);
    Tileset t;
    t.name = r.picture.stem().string();
    t.spacing = r.spacing;
    t.margin = r.margin;
    // Blank places count too, since ids are positions in the cells.
    t.tile_count = static_cast<int>(plan.cells.size());
    t.columns = plan.layout.columns;
    t.image_source = relative_image_path(r.picture, *r.tsx);
    t.image_width = plan.layout.width();
    t.image_height = plan.layout.height();
    // The tileset is written in order: the head here, then what write_sheet adds as it is handed
    // the same output, then the wang sets and the tail.
    put_text(*tsx, tsx_head(t));
  }
  SheetWritten written = write_sheet(tool, out, plan.cells, plan.layout, plan.indexed,
                                     tsx ? &*tsx : nullptr, plan.animated);
  out.commit();
  if (tsx) {
    std::unordered_map<std::string, int> ids;
    // Terrains may use only places that show a tile: blank cells and unread tiles are left out,
    // and phases too, as they share the tile's name and would compete for its entry.
    std::unordered_set<int> unread;
    for (const UnreadTile& u : written.unread) unread.insert(u.id);
    for (size_t k = 0; k < plan.cells.size(); ++k) {
      const Cell& c = plan.cells[k];
      if (!c.blank() && !c.phase && !unread.contains(static_cast<int>(k))) {
        ids.emplace(c.name(), static_cast<int>(k));
      }
    }
    put_text(*tsx, tsx_wangsets(sheet_wang_sets(tool, ids)));
    // The digest goes last because write_sheet returns it once the pixels are through. The next
    // run compares it with the picture to tell whether that was edited.
    put_text(*tsx, tsx_tail(written.digest));
    tsx->commit();
  }
  try {
    batch.commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  return written;
}

void report_sheet(const Tool& tool, const SheetRequest& r, const SheetPlan& plan,
                  const SheetWritten& written) {
  std::ostream& report = r.text_to_error_stream ? tool.err : tool.out;
  const std::string tileset = r.tsx ? r.tsx->filename().string() : "";
  // Gone and unreadable tiles are named even when tool.quiet is set, because ids that maps may use
  // now show nothing; the palette note below is held back.
  for (const GonePlace& g : plan.newly_gone) {
    report << printable(g.name) << ": not in the sheet any more; its id " << g.id << " in "
           << tileset << " is left blank (--renumber closes the gap)\n";
  }
  for (const UnreadTile& u : written.unread) {
    report << printable(u.file) << ": " << tile_state(tool.files, {u.state, u.file, {}})
           << "; its place";
    if (r.tsx) report << " (id " << u.id << " in " << tileset << ")";
    report << " is left blank\n";
  }
  if (!plan.indexed && !tool.quiet) {
    report << "The tiles use palettes " << palette_list(plan.palettes)
           << ": the sheet is truecolour, with the unused cells transparent.\n";
  }
  const int tiles = written.tiles;
  std::string what = tool.shown(r.picture) + " (" + std::to_string(tiles) +
                     (tiles == 1 ? " tile, " : " tiles, ") + std::to_string(plan.layout.columns) +
                     " by " + std::to_string(plan.layout.rows) + ")";
  if (r.tsx) what += " and " + tool.shown(*r.tsx);
  tool.wrote(what, r.text_to_error_stream);
}

// The plan is complete before a file is opened for writing, and the report comes after the batch
// commit, so it tells of what was put in place.
void run_sheet(Tool& tool, const Arguments& a) {
  const SheetRequest request = checked_request(tool, a);
  const SheetPlan plan = sheet_plan(tool, request, a.words);
  const SheetWritten written = write_sheet_files(tool, request, plan);
  report_sheet(tool, request, plan, written);
}

}  // namespace

const Command kSheetCommand = {
    "sheet",
    "[NAME...]",
    "tiles in one tileset picture, with a Tiled tileset",
    "Usage: moxtool sheet [NAME...] -o FILE.png [--columns N] [--spacing S]\n"
    "                     [--margin M] [--palette N]\n"
    "                     [--tsx FILE.tsx [--renumber] [--animate [--delay D]]]\n"
    "                     [--force] [-q]\n"
    "Puts the named tiles, or all catalogued ones in catalogue order, into one\n"
    "tileset picture. It is indexed when all tiles share one palette (or\n"
    "--palette is given), otherwise truecolour with the unused cells transparent.\n"
    "The picture and the tileset replace older ones together, once both are\n"
    "written whole.\n",
    kOptions,
    run_sheet};

}  // namespace mox::tool
