/*
 * Turns a 40 by 40 area of a PNG picture into a tile file and its catalogue entry. run_import
 * settles the name, palette and area first, then convert_area matches the pixels to the palette's
 * shown colours, and only after that are the tile and the catalogue written. A refused picture
 * therefore changes neither.
 */
#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/picture_file.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--palette", "N",
     "the palette (1 to 100; default: the one NAME is\n"
     "catalogued with, else 1)"},
    {"--keep-indexes", nullptr, "an indexed picture's indexes as they are"},
    {"--at", "X,Y", "the 40 by 40 area at X,Y of a larger picture"},
    {"--force", nullptr, "replace an existing tile file"},
};

void run_import(Tool& tool, const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("import needs a picture and a tile name");
  const std::filesystem::path file = tool.user_path(a.words[0]);
  const std::string name = checked_tile_name(a.words[1]);
  const std::optional<int> palette_given = palette_option(a.value("--palette"));
  const bool at = a.has("--at");
  const Position origin = at ? parse_position(*a.value("--at"), 65535, "--at") : Position{};
  const bool keep = a.has("--keep-indexes");

  // Asked before the picture is read, so a name already taken fails at once.
  if (!a.has("--force") && tile_file_exists(tool.files, name)) {
    throw WorkError(name + ".mox: exists already; --force replaces it");
  }
  const Catalogue catalogue = read_catalogue(tool.files);
  // The option wins over the catalogue, and the catalogue over 1; the stored number is checked
  // only when it is going to be used.
  int palette = palette_given.value_or(1);
  if (!palette_given) {
    if (const CatalogueEntry* e = catalogue.find(name)) palette = checked_palette(*e);
  }

  const Picture picture = read_picture_file(file);
  if (!at && (picture.width != kTileSize || picture.height != kTileSize)) {
    throw WorkError(file.string() + ": the picture is " + std::to_string(picture.width) + " by " +
                    std::to_string(picture.height) +
                    ", not 40 by 40 (--at X,Y takes a part of a larger one)");
  }
  // Without --at the origin is 0,0 and the size is exactly 40 by 40, so this can fail only with
  // --at. In a picture 100 wide, X may go up to 60: 60 + 40 = 100.
  if (origin.x + kTileSize > picture.width || origin.y + kTileSize > picture.height) {
    throw WorkError(file.string() + ": the 40 by 40 area at " + std::to_string(origin.x) + "," +
                    std::to_string(origin.y) + " does not lie inside the " +
                    std::to_string(picture.width) + " by " + std::to_string(picture.height) +
                    " picture");
  }
  if (keep && !picture.indexed) {
    throw WorkError(file.string() + ": --keep-indexes needs an indexed picture");
  }
  const Colours colours = shown_colours(read_palette(tool.files, palette));
  NearestColour nearest(colours);
  const Conversion c = convert_area(picture, origin.x, origin.y, colours, keep, nearest);

  // The tile goes first: if writing it throws, the catalogue gets no entry for it.
  write_tile(tool.files, name, c.pixels);
  add_to_catalogue(tool.files, name, palette);
  tool.out << name << ": palette " << palette << ", ";
  // An indexed picture can keep its indexes without --keep-indexes too, so the message follows the
  // conversion's result and not the option.
  if (c.indexes_kept) {
    tool.out << "the picture's colour indexes kept\n";
  } else {
    tool.out << c.changed << (c.changed == 1 ? " pixel" : " pixels")
             << " changed colour to the palette's nearest";
    if (c.transparent > 0) tool.out << ", " << c.transparent << " transparent ones became colour 0";
    tool.out << '\n';
  }
}

}  // namespace

const Command kImportCommand = {
    "import",
    "FILE.png NAME",
    "a 40 by 40 picture as a catalogued tile",
    "Usage: moxtool import FILE.png NAME [--palette N] [--keep-indexes] [--at X,Y] [--force]\n"
    "Makes a 40 by 40 picture the tile NAME.mox and catalogues it. An indexed\n"
    "picture whose colours are the palette's at every index it uses keeps its\n"
    "indexes; any other picture gets the nearest palette colour for each pixel,\n"
    "and the count of pixels that changed colour is shown. Transparent pixels\n"
    "become colour 0.\n",
    kOptions,
    run_import};

}  // namespace mox::tool
