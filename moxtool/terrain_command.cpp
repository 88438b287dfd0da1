/*
 * Makes the transition tiles between two terrain tiles and stores them with a list of their
 * terrains and their catalogue records. The work runs in one direction: the arguments become a
 * checked request, the request becomes a plan held in memory, and only then is the plan written
 * and reported. Wrong arguments, differing palettes and names already taken therefore stop the
 * command before it writes a file. In the plan, index k of the names, the files and the tiles
 * stands for the same tile.
 */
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

// The largest 32-bit signed value, so that an accepted seed fits the request's int.
constexpr int kMaxSeed = 2147483647;
// With the two digits that follow, a tile's name has at most 8 characters.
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

// What the command line asks for, checked.
struct TerrainRequest {
  std::string prefix;
  std::string kind;  // "corner" or "blob", as the report names it
  TerrainSet set = TerrainSet::Corner;
  // Optional rather than a number with a default, because 0 is a colour index one can ask for.
  std::optional<uint8_t> border;
  std::string first_name;
  std::string second_name;
  std::optional<std::string> mask_name;
  // Used only when mask_name is empty.
  int seed = 1;
  bool force = false;
};

// The set's tiles made in memory, their files and the list of their
// terrains, ready to be written.
struct TerrainPlan {
  int palette = 0;
  std::vector<std::string> names;
  std::vector<std::string> files;
  std::vector<Tile> tiles;
  TerrainList list;
  std::string list_file;
};

TerrainRequest check_terrain(const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("terrain needs two tile names: FIRST SECOND");
  if (!a.value("-o")) throw UsageError("terrain needs -o NAME for the tiles' names");
  TerrainRequest r;
  r.prefix = checked_tile_name(*a.value("-o"));
  if (r.prefix.size() > kMaxPrefix) {
    throw UsageError("-o " + r.prefix + ": at most 6 characters, so that two digits follow");
  }
  r.kind = a.value("--set").value_or("corner");
  if (r.kind != "corner" && r.kind != "blob") {
    throw UsageError("--set must be corner or blob, not '" + printable(r.kind) + "'");
  }
  r.set = r.kind == "blob" ? TerrainSet::Blob : TerrainSet::Corner;
  if (a.value("--border")) {
    r.border = static_cast<uint8_t>(parse_number(*a.value("--border"), 0, 255, "--border"));
  }
  r.first_name = checked_tile_name(a.words[0]);
  r.second_name = checked_tile_name(a.words[1]);
  // Checked on the arguments themselves: in the request, a seed of 1 that was given looks the same
  // as the default.
  if (a.value("--mask") && a.value("--seed")) {
    throw UsageError("--mask and --seed are two ways of one thing: give one");
  }
  if (const auto name = a.value("--mask")) r.mask_name = checked_tile_name(*name);
  if (const auto seed = a.value("--seed")) r.seed = parse_number(*seed, 0, kMaxSeed, "--seed");
  r.force = a.has("--force");
  return r;
}

TerrainMask chosen_mask(const Tool& tool, const TerrainRequest& r, const Catalogue& catalogue,
                        int palette) {
  if (r.mask_name) {
    // Seen in its own palette; one that is not catalogued in the terrains'.
    const std::optional<int> fallback =
        catalogue.find(*r.mask_name) ? std::nullopt : std::optional<int>(palette);
    const LoadedTile mask = load_tile(tool, catalogue, *r.mask_name, fallback);
    // Lightness depends on the colours and not on the index numbers, so the palette read here is
    // the mask tile's, which may differ from the terrains'.
    return lightness_mask(mask.pixels, lab_colours(read_palette(tool.files, mask.palette)));
  }
  return noise_mask(static_cast<uint64_t>(r.seed));
}

// Good for k up to 99, while the larger set ends at 46: 7 gives "07". A single digit would break
// the fixed length of the names.
std::string two_digits(size_t k) {
  return std::string(1, static_cast<char>('0' + k / 10 % 10)) + static_cast<char>('0' + k % 10);
}

// The terrains in Tiled's numbering: 1 the first, 2 the second, 0 none.
WangId wang_id(const TerrainCorners& corners) {
  WangId id{};
  // Corners count the terrains from 0, with a negative value for none, so 0, 1 and -1 become 1, 2
  // and 0.
  for (size_t k = 0; k < id.size(); ++k) id[k] = corners[k] < 0 ? 0 : corners[k] + 1;
  return id;
}

// Adding half of n before dividing rounds to the nearest value. For a tile of 1600 pixels, a red
// sum of 2400 (a mean of 1.5) gives (2400 + 800) / 1600 = 2, where plain division would give 1.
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

TerrainPlan plan_terrain(const Tool& tool, const TerrainRequest& r) {
  const Catalogue catalogue = tool::read_catalogue(tool.files);
  const LoadedTile first = load_tile(tool, catalogue, r.first_name, std::nullopt);
  const LoadedTile second = load_tile(tool, catalogue, r.second_name, std::nullopt);
  TerrainPlan plan;
  plan.palette = shared_palette(first, second);
  // Comes after the palette check, because a mask tile that is not catalogued is seen in the
  // palette the terrains share.
  const TerrainMask mask = chosen_mask(tool, r, catalogue, plan.palette);

  const std::vector<TerrainCorners> corners = terrain_set_tiles(r.set);
  for (size_t k = 0; k < corners.size(); ++k) plan.names.push_back(r.prefix + two_digits(k));
  // One listing of the directory for all the names.
  const TileFiles existing(tool.files);
  // All names are checked before the tiles are made, so one name already taken refuses the whole
  // set.
  if (!r.force) {
    for (const std::string& n : plan.names) {
      if (existing.exists(n)) {
        throw WorkError(n + ".mox: exists already; --force replaces the set's tiles");
      }
    }
  }

  // The blob set tells the terrains of sides as well as corners, which is what Tiled calls a mixed
  // set.
  plan.list = {r.prefix, r.set == TerrainSet::Blob ? "mixed" : "corner", {}, {}, {}};
  const Colours colours = shown_colours(read_palette(tool.files, plan.palette));
  // The tile ids stay at -1 because they depend on a sheet. sheet_wang_sets looks them up later,
  // by the names in colour_tiles.
  plan.list.colours = {{r.first_name, mean_colour(first.pixels, colours), -1},
                       {r.second_name, mean_colour(second.pixels, colours), -1}};
  // Tiles are numbered by their parts in the second terrain, so the first tile has none of it and
  // the last is the second terrain throughout. These two can stand for the plain terrains.
  plan.list.colour_tiles = {plan.names.front(), plan.names.back()};
  plan.tiles = terrain_set(first.pixels, second.pixels, r.set, mask, r.border);
  // Pairs each tile's name with its corners by position. terrain_set_tiles and terrain_set must
  // therefore list the tiles in the same order, or the list would give a tile another one's
  // terrains.
  for (size_t k = 0; k < corners.size(); ++k) {
    plan.files.push_back(existing.file(plan.names[k]));
    plan.list.tiles.emplace_back(plan.names[k], wang_id(corners[k]));
  }
  plan.list_file = r.prefix + kTerrainListExtension;
  return plan;
}

// The tiles and their list reach the disk together, then the records go
// into the catalogue; a catalogue that fails takes back the new tiles.
void write_terrain(const Tool& tool, const TerrainPlan& plan) {
  // The batch outlives both try blocks, because taking back the new files needs the record of what
  // it created.
  FileBatch batch;
  std::vector<std::pair<std::string, int>> records;
  try {
    for (size_t k = 0; k < plan.tiles.size(); ++k) {
      // A replaced tile is kept as a version, as the editors' saves keep it.
      batch.add(tool.files.path(plan.files[k]), encode_tile(plan.tiles[k]),
                FileBatch::ReadOnly::Refuse, FileBatch::Old::KeepVersion);
      records.emplace_back(plan.names[k], plan.palette);
    }
    const std::string text = write_terrain_list(plan.list);
    batch.add(tool.files.path(plan.list_file),
              {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  } catch (const FileError& e) {
    throw WorkError(e.what());
  }
  batch.commit();
  try {
    // Comes after the commit, so that a failed commit leaves the catalogue without records for
    // tiles that were not written.
    CatalogueUpdate(tool.files).set_all(records);
  } catch (const FileError&) {
    batch.take_back_created();
    // Thrown on after the clean-up, so that the command still fails and report_terrain does not
    // announce a set that was taken back.
    throw;
  }
}

void report_terrain(const Tool& tool, const TerrainRequest& r, const TerrainPlan& plan) {
  tool.report() << plan.names.front() << " to " << plan.names.back() << ": the " << r.kind
                << " set of " << r.first_name << " and " << r.second_name << " in palette "
                << plan.palette << ", catalogued; " << plan.list_file
                << " tells sheet --tsx their terrains\n";
}

void run_terrain(Tool& tool, const Arguments& a) {
  const TerrainRequest request = check_terrain(a);
  const TerrainPlan plan = plan_terrain(tool, request);
  write_terrain(tool, plan);
  report_terrain(tool, request, plan);
}

}  // namespace

// In the corner set a tile's number is its sum: NAME05 has the top left and bottom right corners
// (1 + 4) in the second terrain. In the blob set the number is the sum's rank among the 47, so the
// sum 255 is NAME46. The names come from positions in terrain_set_tiles, so a change of order
// there would make this text wrong.
const Command kTerrainCommand = {
    "terrain",
    "FIRST SECOND",
    "transition tiles for Tiled's terrain brush",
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
