/*
 * Cuts a picture of many tiles back into single tile files. The command line becomes a checked
 * request, the request and the picture's size become a plan of named cells, and take_in walks
 * those cells in picture order, converting pixels to palette indexes and queuing new files in a
 * FileBatch. No tile is replaced until write_unsheet commits that batch, so a bad name, a bad cell
 * or an edited phase found earlier leaves the old tiles as they were. After the commit come the
 * catalogue's records, then the tileset's digest, then the report.
 */
#include <algorithm>
#include <map>
#include <set>

#include "formats/catalogue.h"
#include "formats/tile_file.h"
#include "formats/tsx.h"
#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/sheet_bands.h"
#include "moxtool/sheet_cut.h"
#include "moxtool/sheet_layout.h"
#include "moxtool/sheet_phase_check.h"
#include "moxtool/tile_intake.h"
#include "moxtool/tile_store.h"
#include "moxtool/tiles.h"
#include "platform/file_batch.h"
#include "platform/file_error.h"
#include "platform/work_pool.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--tsx", "FILE", "the Tiled tileset of the picture"},
    {"--names", "A,B,...", "the tiles' names, row by row"},
    {"--columns", "N", "with --names: cells a row (default: as many as fit)"},
    {"--spacing", "S", "with --names: pixels between cells (default 0)"},
    {"--margin", "M", "with --names: pixels around the cells (default 0)"},
    {"--palette", "N",
     "all tiles in this palette (default: the tileset's, else\n"
     "the catalogued one, else 1)"},
    {"--keep-indexes", nullptr, "an indexed picture's indexes as they are"},
    {"--no-cycling", nullptr,
     "new pixels only on colours outside 102 to 127, which\n"
     "move when colour cycling runs"},
    {"--cycling", nullptr, "new pixels on cycling colours without a warning"},
    {"--force", nullptr, "replace existing tile files"},
    {"--skip-phases", nullptr,
     "with --tsx: take the tiles in, leaving out edits painted on\n"
     "the phases that sheet --animate made (each is named)"},
};

// What the command line asks for, checked.
struct UnsheetRequest {
  std::filesystem::path file;
  std::optional<std::filesystem::path> tsx;
  std::vector<std::string> names;
  // An option not given leaves 0 here, which for the columns means as many as fit.
  NamedLayout layout;
  std::optional<int> palette;
  bool keep_indexes = false;
  CyclingChoice cycling = CyclingChoice::Report;
  bool force = false;
  bool skip_phases = false;
};

// Settles which options go together before a path or number is parsed, so that a contradictory
// command line ends as a usage error with no file read.
UnsheetRequest checked_request(const Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("unsheet needs one picture");
  // Equal means that both were given or neither.
  if (a.has("--tsx") == a.has("--names")) {
    throw UsageError("unsheet needs either --tsx FILE.tsx or --names A,B,...");
  }
  if (a.has("--tsx") && (a.has("--columns") || a.has("--spacing") || a.has("--margin"))) {
    throw UsageError(
        "the tileset gives the layout: --columns, --spacing and --margin go with "
        "--names");
  }
  if (a.has("--skip-phases") && !a.has("--tsx")) {
    throw UsageError("--skip-phases goes with --tsx");
  }
  UnsheetRequest r;
  r.file = tool.user_path(a.words[0]);
  if (a.has("--tsx")) r.tsx = tool.user_path(*a.value("--tsx"));
  r.palette = palette_option(a.value("--palette"));
  r.keep_indexes = a.has("--keep-indexes");
  r.cycling = cycling_choice(a);
  // Gives 0 for an option not given; as 1 is the least that --columns accepts, a 0 there cannot
  // have been typed.
  const auto number = [&](const char* option, int min, int max) {
    const auto v = a.value(option);
    return v ? parse_number(*v, min, max, option) : 0;
  };
  r.layout = {number("--columns", 1, 1000), number("--spacing", 0, 1000),
              number("--margin", 0, 1000)};
  if (a.has("--names")) {
    for (const std::string& n : parse_list(*a.value("--names"), "--names")) {
      r.names.push_back(checked_tile_name(n));
    }
  }
  r.force = a.has("--force");
  r.skip_phases = a.has("--skip-phases");
  return r;
}

// What is cut, checked against the picture and the tiles there are.
struct UnsheetPlan {
  Cut cut;
  // Set with --tsx and empty with --names. records_pixels is true only where this is set, which
  // write_unsheet relies on.
  std::optional<TilesetCut> tileset;
  bool records_pixels = false;  // the tileset holds a digest to keep up
};

// Gives each piece its palette and refuses what cannot be cut. The loop stops at the first bad
// piece, before a pixel has been converted.
UnsheetPlan plan_unsheet(const UnsheetRequest& r, const SheetBands& picture,
                         const Catalogue& catalogue, const TileFiles& existing) {
  const PictureSize size{picture.width(), picture.height()};
  if (r.keep_indexes && !picture.indexed()) {
    throw WorkError(r.file.string() + ": --keep-indexes needs an indexed picture");
  }
  UnsheetPlan plan;
  if (r.tsx) {
    plan.tileset = cut_from_tileset(*r.tsx, size, r.file);
    plan.cut = plan.tileset->cut;
    plan.records_pixels = plan.tileset->read.digest_length > 0;
  } else {
    plan.cut = cut_from_names(r.layout, r.names, size);
  }
  if (plan.cut.pieces.empty()) throw WorkError(r.file.string() + ": no named tiles to cut");
  // A cell may end exactly at the edge: in a picture 2 * kTileSize wide, a cell starting at
  // kTileSize is inside and one starting at kTileSize + 1 is not.
  const auto inside = [&](int cell) {
    return plan.cut.layout.cell_x(cell) + kTileSize <= size.width &&
           plan.cut.layout.cell_y(cell) + kTileSize <= size.height;
  };
  // Two pieces of one name would go to the same file. The finished set also tells, after the loop,
  // which tiles the phases can be checked against.
  std::set<std::string> seen;
  for (Piece& p : plan.cut.pieces) {
    if (!seen.insert(p.name).second) throw WorkError(p.name + ": named twice");
    if (!inside(p.cell)) {
      throw WorkError(r.file.string() + ": the cell of " + p.name + " at " +
                      std::to_string(plan.cut.layout.cell_x(p.cell)) + "," +
                      std::to_string(plan.cut.layout.cell_y(p.cell)) + " does not lie inside the " +
                      std::to_string(size.width) + " by " + std::to_string(size.height) +
                      " picture");
    }
    if (!r.force && existing.exists(p.name)) {
      throw WorkError(p.name + ".mox: exists already; --force replaces it");
    }
    // --palette wins over the tileset's number. A 0 means that the piece came without one; then
    // the catalogue's record decides, or 1 for a tile it does not list.
    if (r.palette) {
      p.palette = *r.palette;
    } else if (p.palette == 0) {
      const CatalogueEntry* e = catalogue.find(p.name);
      p.palette = e ? checked_palette(*e) : 1;
    }
  }
  // A phase is checked against its tile: one whose tile is not cut here,
  // or whose cell lies outside, has nothing to be checked against.
  std::erase_if(plan.cut.phases,
                [&](const PhaseCell& c) { return !seen.contains(c.of) || !inside(c.cell); });
  return plan;
}

// What the cut took in, the new files waiting in the batch.
struct Intake {
  // Names with their palettes, for tiles that the catalogue lacks or lists under another palette.
  // A tile whose pixels did not change can be here too.
  std::vector<std::pair<std::string, int>> records;
  std::vector<std::string> lines;  // for the tiles written
  // Together with `unchanged` this adds up to the number of pieces.
  size_t written = 0;
  size_t unchanged = 0;
  long new_cycling = 0;
  std::vector<EditedPhase> edited_phases;
  std::string digest;  // of the picture, when the tileset records one
};

// The new tile files, handed to the batch a group at a time, whose files
// are then made side by side.
class NewTiles {
 public:
  // Keeps a reference to the batch, which therefore has to outlive this object.
  explicit NewTiles(FileBatch& batch) : batch_(batch), pool_(4) {}
  // Holds a copy of the bytes until the group is full. With 600 tiles, groups go out at 256 and
  // 512, and the last 88 wait for the caller's own flush.
  void add(std::filesystem::path target, const TileFileBytes& bytes) {
    targets_.push_back(std::move(target));
    bytes_.push_back(bytes);
    if (targets_.size() == kGroup) flush();
  }
  // The caller has to end with this call, or the last, unfilled group never reaches the batch.
  void flush() {
    // Reads the lists by index, so they stay as they are until add_many has returned.
    const auto bytes_of = [&](size_t k) {
      return std::vector<uint8_t>(bytes_[k].begin(), bytes_[k].end());
    };
    try {
      // A replaced tile is kept as a version, as the editors' saves keep it.
      batch_.add_many(pool_, targets_, bytes_of, FileBatch::ReadOnly::Refuse,
                      FileBatch::Old::KeepVersion);
    } catch (const FileError& e) {
      throw WorkError(e.what());
    }
    targets_.clear();
    bytes_.clear();
  }

 private:
  static constexpr size_t kGroup = 256;
  FileBatch& batch_;
  WorkPool pool_;
  std::vector<std::filesystem::path> targets_;
  std::vector<TileFileBytes> bytes_;
};

// Each piece converted to its palette; each tile that changed goes to the
// batch as a new file, which replaces the old one only at the commit.
Intake take_in(const Tool& tool, const UnsheetRequest& r, const UnsheetPlan& plan,
               SheetBands& picture, const Catalogue& catalogue, const TileFiles& existing,
               FileBatch& batch) {
  const Cut& cut = plan.cut;
  std::map<int, Colours> colours;
  std::map<int, NearestColour> nearest;
  // Reads a palette the first time a cell needs it and makes its nearest-colour search along with
  // it, so nearest.at() below works only once this has been called for the same palette. The
  // references it returns stay valid, since a std::map does not move its elements when others are
  // added.
  const auto colours_of = [&](int palette) -> const Colours& {
    if (!colours.contains(palette)) {
      colours[palette] = shown_colours(read_palette(tool.files, palette));
      nearest.emplace(palette, NearestColour(colours[palette], r.cycling == CyclingChoice::Avoid));
    }
    return colours[palette];
  };
  // A phase is compared in its tile's palette, looked up here by the tile's name.
  std::map<std::string, int> palette_of;
  for (const Piece& p : cut.pieces) palette_of.emplace(p.name, p.palette);
  PhaseChecks phases(tool.files, existing);
  // Every tile that has phases is announced before the walk hands over the first pixels.
  for (const PhaseCell& c : cut.phases) phases.want(c.of);

  Intake in;
  NewTiles files(batch);
  // -1 is no row, so the first cell always fetches a band.
  int band_row = -1;
  const Picture* band = nullptr;
  // One numbering covers both lists, the pieces first and the phases after them: with 5 pieces, k
  // = 7 is phases[2].
  for (const size_t k : picture_order(cut)) {
    const bool is_phase = k >= cut.pieces.size();
    const int cell = is_phase ? cut.phases[k - cut.pieces.size()].cell : cut.pieces[k].cell;
    // Cells count row by row: with 8 columns, cell 13 is in row 1.
    const int row = cell / cut.layout.columns;
    // The cells of a row share one band of kTileSize lines, so a band is fetched only when the row
    // changes.
    if (row != band_row) {
      band = &picture.band(cut.layout.cell_y(cell), kTileSize);
      band_row = row;
    }
    const int x0 = cut.layout.cell_x(cell);
    if (is_phase) {
      const PhaseCell& c = cut.phases[k - cut.pieces.size()];
      // palette_of.at() cannot miss, because plan_unsheet dropped the phases whose tile is not
      // cut.
      phases.check(c.of, c.phase, *band, x0, colours_of(palette_of.at(c.of)));
      continue;
    }
    const Piece& p = cut.pieces[k];
    const Colours& shown = colours_of(p.palette);
    // Empty for a new tile, and also when pixels_before gives nothing for a file that exists; the
    // conversion then has no old indexes to keep.
    const std::optional<Tile> before =
        existing.exists(p.name) ? pixels_before(tool.files, p.name) : std::nullopt;
    // The y is 0 because the band already starts at the cell's top line.
    const Conversion c = convert_area(
        *band, x0, 0, shown, {before ? &*before : nullptr, r.keep_indexes}, nearest.at(p.palette));
    // Handed over before unchanged tiles are skipped, since their phases are checked too.
    phases.tile_cut(p.name, c.pixels);
    const CatalogueEntry* entry = catalogue.find(p.name);
    // This also comes before the skip: a different palette is recorded even when no index changed.
    if (!entry || entry->palette != p.palette) in.records.emplace_back(p.name, p.palette);
    in.new_cycling += c.new_cycling;
    if (!needs_writing(c, before.has_value())) {
      ++in.unchanged;
      continue;
    }
    files.add(tool.files.path(existing.file(p.name)), encode_tile(c.pixels));
    ++in.written;
    // A new tile that converted with nothing to remark on is counted but gets no line.
    if (before || c.changed > 0 || c.transparent > 0 || c.new_cycling > 0) {
      in.lines.push_back(intake_line(p.name, p.palette, c, before.has_value()));
    }
  }
  files.flush();
  // The edited phases and the digest are about the whole picture, so both wait until the last cell
  // is done.
  in.edited_phases = phases.edited();
  in.digest = picture.finish();
  return in;
}

// Every edited phase refuses the whole cut, --force or not: the next sheet
// would paint over it.
void refuse_edited_phases(const Tool& tool, const std::vector<EditedPhase>& edited) {
  // Of three edited phases, two are written to the error stream and the third is thrown, so the
  // command fails with the last line, the one that carries the hint about --skip-phases. An empty
  // list returns without a word.
  for (size_t k = 0; k < edited.size(); ++k) {
    const std::string line = edited_phase_text(edited[k]) + "; phases are made from " +
                             edited[k].of + ": edit " + edited[k].of + " and sheet again" +
                             (k + 1 == edited.size() ? " (--skip-phases takes the rest)" : "");
    if (k + 1 == edited.size()) throw WorkError(line);
    write_message(tool.err, line);
  }
}

// The tiles, then their records under the catalogue's lock (a catalogue
// that fails takes back the tiles that were new), then the tileset's
// record that the picture has been taken in, so that sheet may replace it.
void write_unsheet(const Tool& tool, const UnsheetPlan& plan, const Intake& in, FileBatch& batch) {
  // A commit that fails ends the command here, before the catalogue is touched.
  try {
    batch.commit();
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  try {
    // The catalogue is left alone when it already has every tile in its palette.
    if (!in.records.empty()) CatalogueUpdate(tool.files).set_all(in.records);
  } catch (const FileError&) {
    batch.take_back_created();
    throw;
  }
  // records_pixels is tested first because plan.tileset is empty with --names. When the digest is
  // the recorded one, the tileset file is not rewritten.
  if (!plan.records_pixels || in.digest == plan.tileset->read.tileset.pixels_digest) return;
  const std::string text = with_pixels_digest(plan.tileset->text, plan.tileset->read, in.digest);
  // By now the tiles and their records are in place, so a failure here is a warning and does not
  // fail the command.
  try {
    write_output(plan.tileset->path,
                 std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const WorkError& e) {
    tool.warn(std::string(e.what()) + "; the tiles are in, but the next sheet over " +
              plan.tileset->path.filename().string() + "'s picture needs --force");
  }
}

// The tile lines and counts go where -q silences them; phases left out are told on `out` even
// then, as they are edits that were not taken in.
void report_unsheet(const Tool& tool, const UnsheetRequest& r, const UnsheetPlan& plan,
                    const Intake& in) {
  std::ostream& report = tool.report();
  for (const std::string& line : in.lines) report << line << '\n';
  // For 12 pieces of which 9 did not change, the line ends in "3 written, 9 unchanged"; when all
  // were written it ends after the picture's name.
  const size_t pieces = plan.cut.pieces.size();
  report << pieces << (pieces == 1 ? " tile" : " tiles") << " cut from " << tool.shown(r.file);
  if (in.unchanged > 0)
    report << ": " << in.written << " written, " << in.unchanged << " unchanged";
  report << '\n';
  for (const EditedPhase& e : in.edited_phases) {
    tool.out << edited_phase_text(e) << ", left out: phases are made from " << e.of << '\n';
  }
  warn_about_cycling(tool, in.new_cycling, r.cycling);
}

void run_unsheet(Tool& tool, const Arguments& a) {
  const UnsheetRequest request = checked_request(tool, a);
  // The directory is listed once for all the names.
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const TileFiles existing(tool.files);
  SheetBands picture(request.file, request.tsx.has_value());
  const UnsheetPlan plan = plan_unsheet(request, picture, catalogue, existing);

  FileBatch batch;
  const Intake in = take_in(tool, request, plan, picture, catalogue, existing, batch);
  // Judged once the whole picture has been walked, so that all edited phases are named in one run,
  // and ahead of the commit, so that a refusal leaves tiles and catalogue alone.
  if (!in.edited_phases.empty() && !request.skip_phases)
    refuse_edited_phases(tool, in.edited_phases);
  write_unsheet(tool, plan, in, batch);
  report_unsheet(tool, request, plan, in);
}

}  // namespace

const Command kUnsheetCommand = {
    "unsheet",
    "FILE.png",
    "a tileset picture cut back into tiles",
    "Usage: moxtool unsheet FILE.png (--tsx FILE.tsx | --names A,B,...)\n"
    "                       [--columns N] [--spacing S] [--margin M]\n"
    "                       [--palette N] [--keep-indexes] [--no-cycling | --cycling]\n"
    "                       [--force] [--skip-phases]\n"
    "Cuts a tileset picture back into tiles and catalogues them, each as import\n"
    "does. The tileset written by sheet gives the layout and the names (and each\n"
    "tile's palette); --names gives the names of the cells in order instead.\n"
    "Over existing tiles (--force) only what was edited changes: a pixel whose\n"
    "colour is still the one its index shows keeps that index, a tile with no\n"
    "index changed is not written, and each tile that changed is reported with\n"
    "the number of pixels that changed index. All tiles replace the old ones\n"
    "together, once every one is written whole. The phases that sheet --animate\n"
    "adds are made from their tile: one that was edited is named and nothing is\n"
    "taken in (whatever --force says), unless --skip-phases. The tileset then\n"
    "records that the picture was taken in, so that sheet may replace it.\n",
    kOptions,
    run_unsheet};

}  // namespace mox::tool
