#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/picture_file.h"
#include "moxtool/tile_intake.h"
#include "moxtool/tiles.h"
#include "platform/replace_file.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--palette", "N",
     "the palette (1 to 100; default: the one NAME is\n"
     "catalogued with, else 1)"},
    {"--keep-indexes", nullptr, "an indexed picture's indexes as they are"},
    {"--at", "X,Y", "the 40 by 40 area at X,Y of a larger picture"},
    {"--no-cycling", nullptr,
     "new pixels only on colours outside 102 to 127, which\n"
     "move when colour cycling runs"},
    {"--cycling", nullptr, "new pixels on cycling colours without a warning"},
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
  const CyclingChoice cycling = cycling_choice(a);

  if (!a.has("--force") && tile_file_exists(tool.files, name)) {
    throw WorkError(name + ".mox: exists already; --force replaces it");
  }
  const Catalogue catalogue = read_catalogue(tool.files);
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
  NearestColour nearest(colours, cycling == CyclingChoice::Avoid);
  const std::string tile_file = find_tile_file(tool.files, name);
  const std::optional<Tile> before = pixels_before(tool.files, name);
  const Conversion c = convert_area(picture, origin.x, origin.y, colours,
                                    {before ? &*before : nullptr, keep}, nearest);
  const CatalogueEntry* entry = catalogue.find(name);
  const bool record = !entry || entry->palette != palette;
  if (!needs_writing(c, before.has_value())) {
    if (record) add_to_catalogue(tool.files, name, palette);
    tool.out << name << ": no pixel changed index; " << tile_file << " is left as it was\n";
    return;
  }
  // The tile, then its record; when the record fails, the tile file is put
  // back as it was, or removed when the import made it.
  std::optional<std::vector<uint8_t>> old_bytes;
  if (tool.files.opens_for_reading(tile_file)) old_bytes = tool.files.read_whole(tile_file);
  write_tile(tool.files, tile_file, c.pixels);
  try {
    if (record) add_to_catalogue(tool.files, name, palette);
  } catch (const FileError&) {
    try {
      if (old_bytes) {
        replace_file(tool.files.dir(), tile_file, *old_bytes);
      } else {
        tool.files.remove(tile_file);
      }
    } catch (const FileError&) {
      // The first failure is the one to tell.
    }
    throw;
  }
  tool.out << intake_line(name, palette, c, before.has_value()) << '\n';
  warn_about_cycling(tool, c.new_cycling, cycling);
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
