#include "formats/catalogue.h"
#include "formats/terrain_list.h"
#include "formats/tile_file.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"
#include "platform/file_batch.h"
#include "tile/tile_terrain.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "NAME", "the start of the tiles' names: NAME00, NAME01, ... (1 to 6\ncharacters)"},
    {"--set", "KIND", "corner (16 tiles, the default) or blob (47 tiles)"},
    {"--mask", "TILE", "the line between the terrains follows this tile's light and\ndark parts"},
    {"--seed", "N", "noise of the tool's own for that line (0 to 2147483647,\ndefault 1)"},
    {"--border", "COLOUR",
     "this colour index (0 to 255) along the line, on the second\nterrain's side"},
    {"--force", nullptr, "replace tile files that are there already"},
};

constexpr int kMaxSeed = 2147483647;
constexpr size_t kMaxPrefix = 6;

// The first one's palette; a WorkError when the second's differs.
int shared_palette(const LoadedTile& first, const LoadedTile& second) {
  if (first.palette != second.palette) {
    throw WorkError(first.name + " is catalogued with palette " + std::to_string(first.palette) +
                    " and " + second.name + " with palette " + std::to_string(second.palette) +
                    ": the two terrains must share a palette");
  }
  return first.palette;
}

TerrainMask chosen_mask(const Tool& tool, const Arguments& a, const Catalogue& catalogue,
                        int palette) {
  if (a.value("--mask") && a.value("--seed")) {
    throw UsageError("--mask and --seed are two ways of one thing: give one");
  }
  if (const auto name = a.value("--mask")) {
    const std::string mask_name = checked_tile_name(*name);
    // Seen in its own palette; one that is not catalogued in the terrains'.
    const std::optional<int> fallback =
        catalogue.find(mask_name) ? std::nullopt : std::optional<int>(palette);
    const LoadedTile mask = load_tile(tool, catalogue, mask_name, fallback);
    return lightness_mask(mask.pixels, lab_colours(read_palette(tool.files, mask.palette)));
  }
  const int seed = a.value("--seed") ? parse_number(*a.value("--seed"), 0, kMaxSeed, "--seed") : 1;
  return noise_mask(static_cast<uint64_t>(seed));
}

std::string two_digits(size_t k) {
  return std::string(1, static_cast<char>('0' + k / 10 % 10)) + static_cast<char>('0' + k % 10);
}

// The terrains in Tiled's numbering: 1 the first, 2 the second, 0 none.
WangId wang_id(const TerrainCorners& corners) {
  WangId id{};
  for (size_t k = 0; k < id.size(); ++k) id[k] = corners[k] < 0 ? 0 : corners[k] + 1;
  return id;
}

Rgb8 mean_colour(const Tile& tile, const Colours& colours) {
  unsigned r = 0, g = 0, b = 0;
  for (const uint8_t i : tile.indexes) {
    r += colours[i].r;
    g += colours[i].g;
    b += colours[i].b;
  }
  const unsigned n = static_cast<unsigned>(tile.indexes.size());
  return {static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
          static_cast<uint8_t>((b + n / 2) / n)};
}

void run_terrain(Tool& tool, const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("terrain needs two tile names: FIRST SECOND");
  if (!a.value("-o")) throw UsageError("terrain needs -o NAME for the tiles' names");
  const std::string prefix = checked_tile_name(*a.value("-o"));
  if (prefix.size() > kMaxPrefix) {
    throw UsageError("-o " + prefix + ": at most 6 characters, so that two digits follow");
  }
  const std::string kind = a.value("--set").value_or("corner");
  if (kind != "corner" && kind != "blob") {
    throw UsageError("--set must be corner or blob, not '" + printable(kind) + "'");
  }
  const TerrainSet set = kind == "blob" ? TerrainSet::Blob : TerrainSet::Corner;
  std::optional<uint8_t> border;
  if (a.value("--border")) {
    border = static_cast<uint8_t>(parse_number(*a.value("--border"), 0, 255, "--border"));
  }
  const std::string first_name = checked_tile_name(a.words[0]);
  const std::string second_name = checked_tile_name(a.words[1]);

  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const LoadedTile first = load_tile(tool, catalogue, first_name, std::nullopt);
  const LoadedTile second = load_tile(tool, catalogue, second_name, std::nullopt);
  const int palette = shared_palette(first, second);
  const TerrainMask mask = chosen_mask(tool, a, catalogue, palette);

  const std::vector<TerrainCorners> tiles = terrain_set_tiles(set);
  std::vector<std::string> names;
  for (size_t k = 0; k < tiles.size(); ++k) names.push_back(prefix + two_digits(k));
  // One listing of the directory for all the names.
  const TileFiles existing(tool.files);
  if (!a.has("--force")) {
    for (const std::string& n : names) {
      if (existing.exists(n)) {
        throw WorkError(n + ".mox: exists already; --force replaces the set's tiles");
      }
    }
  }

  TerrainList list{prefix, set == TerrainSet::Blob ? "mixed" : "corner", {}, {}, {}};
  const Colours colours = shown_colours(read_palette(tool.files, palette));
  list.colours = {{first_name, mean_colour(first.pixels, colours), -1},
                  {second_name, mean_colour(second.pixels, colours), -1}};
  list.colour_tiles = {names.front(), names.back()};
  // The tiles and their list reach the disk together, then the records
  // go into the catalogue; a catalogue that fails takes back the new tiles.
  FileBatch batch;
  std::vector<std::pair<std::string, int>> records;
  const std::string list_file = prefix + kTerrainListExtension;
  try {
    for (size_t k = 0; k < tiles.size(); ++k) {
      const Tile t = terrain_tile(first.pixels, second.pixels, mask, tiles[k], border);
      // A replaced tile is kept as a version, as the editors' saves keep it.
      batch.add(tool.files.path(existing.file(names[k])), encode_tile(t),
                FileBatch::ReadOnly::Refuse, FileBatch::Old::KeepVersion);
      list.tiles.emplace_back(names[k], wang_id(tiles[k]));
      records.emplace_back(names[k], palette);
    }
    const std::string text = write_terrain_list(list);
    batch.add(tool.files.path(list_file),
              {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  batch.commit();
  try {
    CatalogueUpdate(tool.files).set_all(records);
  } catch (const FileError&) {
    batch.take_back_created();
    throw;
  }
  tool.out << names.front() << " to " << names.back() << ": the " << kind << " set of "
           << first_name << " and " << second_name << " in palette " << palette << ", catalogued; "
           << list_file << " tells sheet --tsx their terrains\n";
}

}  // namespace

const Command kTerrainCommand = {
    "terrain",
    "FIRST SECOND",
    "transition tiles between two terrains, for Tiled's terrain brush",
    "Usage: moxtool terrain FIRST SECOND -o NAME [--set corner|blob]\n"
    "                       [--mask TILE | --seed N] [--border COLOUR] [--force]\n"
    "Makes the tiles that join two seamless terrain tiles in every combination:\n"
    "the corner set has 16 tiles (each corner one terrain or the other), the\n"
    "blob set 47 (corners and the middles of the sides; a corner of the second\n"
    "terrain has it on both sides beside it too). Each pixel is the first\n"
    "terrain's or the second's, by a field that runs from the terrains at the\n"
    "tile's corners and sides, made irregular by a mask that wraps round. Tiles\n"
    "that agree where they meet join as the terrains do inside.\n"
    "The tiles are NAME00, NAME01, ..., numbered by the sum of their corners in\n"
    "the second terrain: 1 top left, 2 top right, 4 bottom right, 8 bottom left;\n"
    "in the blob set 1 top, 2 right, 4 bottom, 8 left, 16 top left, 32 top right,\n"
    "64 bottom right, 128 bottom left, the 47 sums in increasing order. They are\n"
    "catalogued with the terrains' palette, which both must share, and\n"
    "NAME.terrain keeps their terrains for sheet --tsx, which writes them as a\n"
    "terrain set for Tiled.\n",
    kOptions,
    run_terrain};

}  // namespace mox::tool
