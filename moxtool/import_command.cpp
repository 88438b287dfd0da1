/*
 * Makes a picture into a tile file and its catalogue record in four steps: check the request,
 * plan, write, report. Planning reads the catalogue, the palette, the picture and any earlier
 * pixels but writes nothing, so a picture that does not fit is refused while the library is still
 * untouched. The plan then carries all that the later steps need, including whether the tile had
 * pixels before, which could not be told once the file is written.
 */
#include "formats/palette_library.h"
#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/picture_file.h"
#include "moxtool/tile_intake.h"
#include "moxtool/tiles.h"
#include "moxtool/uncatalogued.h"
#include "platform/replace_file.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--palette", "N",
     "the palette (1 to 100; default: the one NAME is\n"
     "catalogued with, or was before its file went missing,\n"
     "else 1)"},
    {"--keep-indexes", nullptr, "an indexed picture's indexes as they are"},
    {"--at", "X,Y", "the 40 by 40 area at X,Y of a larger picture"},
    {"--no-cycling", nullptr,
     "new pixels only on colours outside 102 to 127, which\n"
     "move when colour cycling runs"},
    {"--cycling", nullptr, "new pixels on cycling colours without a warning"},
    {"--force", nullptr, "replace an existing tile file"},
};

// What the command line asks for, checked.
struct ImportRequest {
  std::filesystem::path file;
  std::string name;
  // No value means that plan_import chooses the palette.
  std::optional<int> palette;
  // No value is not the same as 0,0: without a position the picture must be exactly 40 by 40,
  // while 0,0 takes the top left corner of a larger one.
  std::optional<Position> at;
  bool keep_indexes = false;
  CyclingChoice cycling = CyclingChoice::Report;
};

// What the import does: the tile's new pixels, and whether its file and its
// catalogue record change.
struct ImportPlan {
  int palette = 1;
  std::string tile_file;
  bool had_before = false;
  Conversion conversion;
  bool record = false;  // the record is new or its palette changes
  // Separate from record: a tile can need a new record with its pixels unchanged, or new pixels
  // under the record it has.
  bool write_tile = false;
};

ImportRequest check_import(const Tool& tool, const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("import needs a picture and a tile name");
  ImportRequest r;
  r.file = tool.user_path(a.words[0]);
  r.name = checked_tile_name(a.words[1]);
  r.palette = palette_option(a.value("--palette"));
  if (const auto at = a.value("--at")) r.at = parse_position(*at, 65535, "--at");
  r.keep_indexes = a.has("--keep-indexes");
  r.cycling = cycling_choice(a);
  // Refused here, before the picture is opened or anything is planned.
  if (!a.has("--force") && tile_file_exists(tool.files, r.name)) {
    throw WorkError(r.name + ".mox: exists already; --force replaces it");
  }
  return r;
}

// A WorkError when the picture cannot give the tile the request asks for.
void check_picture(const ImportRequest& r, const Picture& picture) {
  const std::string file = r.file.string();
  if (!r.at && (picture.width != kTileSize || picture.height != kTileSize)) {
    throw WorkError(file + ": the picture is " + std::to_string(picture.width) + " by " +
                    std::to_string(picture.height) +
                    ", not 40 by 40 (--at X,Y takes a part of a larger one)");
  }
  const Position origin = r.at.value_or(Position{});
  // The far edge may touch the picture's edge: in a picture 100 wide, x = 60 passes since 60 + 40
  // = 100, and x = 61 is refused. A picture without a position has passed the size test above and
  // starts at 0,0.
  if (origin.x + kTileSize > picture.width || origin.y + kTileSize > picture.height) {
    throw WorkError(file + ": the 40 by 40 area at " + std::to_string(origin.x) + "," +
                    std::to_string(origin.y) + " does not lie inside the " +
                    std::to_string(picture.width) + " by " + std::to_string(picture.height) +
                    " picture");
  }
  if (r.keep_indexes && !picture.indexed) {
    throw WorkError(file + ": --keep-indexes needs an indexed picture");
  }
}

// The palette has to be settled first, because the picture's colours are matched against it. A
// palette from the command line wins over the catalogued one; without either, the palette from
// before the file went missing is used, and last of all the first palette.
ImportPlan plan_import(const Tool& tool, const ImportRequest& r) {
  const Catalogue catalogue = read_catalogue(tool.files);
  const CatalogueEntry* entry = catalogue.find(r.name);
  ImportPlan plan;
  if (r.palette) {
    plan.palette = *r.palette;
  } else if (entry) {
    plan.palette = checked_palette(*entry);
  } else {
    // A tile whose record went while its file was away is drawn in that
    // record's palette.
    plan.palette = PalettesBefore(tool.files).of(r.name).value_or(kFirstPaletteNumber);
  }
  const Picture picture = read_picture_file(r.file);
  // Has to come before convert_area, which is given the origin and relies on the whole area lying
  // inside the picture.
  check_picture(r, picture);
  const Colours colours = shown_colours(read_palette(tool.files, plan.palette));
  NearestColour nearest(colours, r.cycling == CyclingChoice::Avoid);
  plan.tile_file = find_tile_file(tool.files, r.name);
  // Kept in a local for as long as convert_area runs, since it is passed a pointer to these
  // pixels; a null pointer stands for no earlier tile.
  const std::optional<Tile> before = pixels_before(tool.files, r.name);
  plan.had_before = before.has_value();
  const Position origin = r.at.value_or(Position{});
  plan.conversion = convert_area(picture, origin.x, origin.y, colours,
                                 {before ? &*before : nullptr, r.keep_indexes}, nearest);
  // True for a name without a record, and for one whose record has another palette, as when
  // --palette 5 is given for a tile catalogued with 3.
  plan.record = !entry || entry->palette != plan.palette;
  plan.write_tile = needs_writing(plan.conversion, plan.had_before);
  return plan;
}

// The tile, then its record; when the record fails, the tile file is put
// back as it was, or removed when the import made it.
void write_import(const Tool& tool, const std::string& name, const ImportPlan& plan) {
  // The tile file stays untouched here, so a failing record leaves nothing to put back.
  if (!plan.write_tile) {
    if (plan.record) add_to_catalogue(tool.files, name, plan.palette);
    return;
  }
  // Read before write_tile replaces them. The raw bytes are kept rather than the pixels, so that
  // the file can be put back byte for byte.
  std::optional<std::vector<uint8_t>> old_bytes;
  if (tool.files.opens_for_reading(plan.tile_file)) {
    old_bytes = tool.files.read_whole(plan.tile_file);
  }
  write_tile(tool.files, plan.tile_file, plan.conversion.pixels);
  try {
    if (plan.record) add_to_catalogue(tool.files, name, plan.palette);
  } catch (const FileError&) {
    try {
      if (old_bytes) {
        replace_file(tool.files.dir(), plan.tile_file, *old_bytes);
      } else {
        tool.files.remove(plan.tile_file);
      }
    } catch (const FileError&) {
      // The first failure is the one to tell.
    }
    // The inner handler has ended by now, so this passes on the failure of the catalogue and not
    // one met while putting the tile back.
    throw;
  }
}

void report_import(const Tool& tool, const ImportRequest& r, const ImportPlan& plan) {
  if (!plan.write_tile) {
    tool.report() << r.name << ": no pixel changed index; " << plan.tile_file
                  << " is left as it was\n";
    return;
  }
  tool.report() << intake_line(r.name, plan.palette, plan.conversion, plan.had_before) << '\n';
  warn_about_cycling(tool, plan.conversion.new_cycling, r.cycling);
}

// The write comes before the report, so a failed import throws without having said that it was
// done.
void run_import(Tool& tool, const Arguments& a) {
  const ImportRequest request = check_import(tool, a);
  const ImportPlan plan = plan_import(tool, request);
  write_import(tool, request.name, plan);
  report_import(tool, request, plan);
}

}  // namespace

const Command kImportCommand = {
    "import",
    "FILE.png NAME",
    "a 40 by 40 picture as a catalogued tile",
    "Usage: moxtool import FILE.png NAME [--palette N] [--keep-indexes] [--at X,Y]\n"
    "                      [--no-cycling | --cycling] [--force]\n"
    "Makes a 40 by 40 picture the tile NAME.mox and catalogues it. An indexed\n"
    "picture whose colours are the palette's at every index it uses keeps its\n"
    "indexes; any other picture gets the nearest palette colour for each pixel,\n"
    "and the count of pixels that changed colour is shown. Transparent pixels\n"
    "become colour 0. Over an existing tile (--force), a pixel whose colour is\n"
    "still the one its index shows keeps that index, so only what was edited\n"
    "changes; a tile with no index changed is left as it is.\n",
    kOptions,
    run_import};

}  // namespace mox::tool
