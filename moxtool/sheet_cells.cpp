/*
 * Turns tile names, or the whole catalogue when none are given, into the cells a sheet shows.
 * sheet_cells checks the names and settles the palettes, with_phases can append colour cycling
 * phases, and placed_cells moves the result to its final places, so phases have to be added before
 * placing. A cell carries only a name, a palette and a phase; cell_pixels reads the tile file anew
 * at each call.
 */
#include "moxtool/sheet_cells.h"

#include <algorithm>
#include <unordered_set>

#include "moxtool/cycling_frames.h"
#include "moxtool/errors.h"
#include "moxtool/sheet_animation.h"
#include "moxtool/tiles.h"

namespace mox::tool {

// At most eight characters are kept. A name of eight fills the field without a terminator, so
// name() goes by length alone.
Cell::Cell(const std::string& name, int palette_number)
    : palette(static_cast<int16_t>(palette_number)) {
  length = static_cast<uint8_t>(std::min(name.size(), field.size()));
  std::copy_n(name.begin(), length, field.begin());
}

Cell Cell::gone_tile(const std::string& name, int phase) {
  Cell c(name, 0);
  c.phase = static_cast<uint8_t>(phase);
  c.gone = true;
  return c;
}

std::string Cell::key() const {
  return phase ? phase_key(name(), phase) : name();
}

namespace {

// A tile once in a sheet: a name listed twice would take a new place at
// every sheet, as only one place can keep it.
std::vector<Cell> each_once(std::vector<Cell> cells) {
  std::unordered_set<std::string> seen;
  std::erase_if(cells, [&](const Cell& c) { return !seen.insert(c.name()).second; });
  return cells;
}

std::vector<Cell> listed_cells(const Tool& tool, const std::vector<std::string>& words,
                               std::optional<int> palette) {
  std::vector<Cell> cells;
  if (words.empty()) {
    const Catalogue catalogue = required_catalogue(tool);
    if (catalogue.entries.empty()) throw WorkError("moxidx.dat: the catalogue lists no tiles");
    cells.reserve(catalogue.entries.size());
    for (const CatalogueEntry& e : catalogue.entries) {
      cells.emplace_back(e.name, palette ? *palette : checked_palette(e));
    }
    return cells;
  }
  const Catalogue catalogue = read_catalogue(tool.files);
  for (const std::string& w : words) {
    const std::string name = checked_tile_name(w);
    const CatalogueEntry* e = catalogue.find(name);
    if (!e && !tile_file_exists(tool.files, name)) {
      throw WorkError(name + ": no such tile (no " + name + ".mox and not in the catalogue)");
    }
    // A tile file outside the catalogue is accepted, but then the caller has to give the palette,
    // since the catalogue entry is the only other source.
    if (!palette && !e) {
      throw WorkError(name +
                      ": not in the catalogue, so its palette is unknown; give it with "
                      "--palette N");
    }
    cells.emplace_back(name, palette ? *palette : checked_palette(*e));
  }
  return cells;
}

}  // namespace

std::vector<Cell> sheet_cells(const Tool& tool, const std::vector<std::string>& words,
                              std::optional<int> palette) {
  return each_once(listed_cells(tool, words, palette));
}

CellPixels cell_pixels(const Tool& tool, const Cell& cell) {
  TileRead read = read_tile(tool.files, cell.name());
  CellPixels out;
  out.file = std::move(read.file);
  out.state = read.state;
  if (read.state == TileDecode::Ok) {
    out.tile = cell.phase ? cycling_phase(read.pixels, cell.phase) : read.pixels;
  }
  return out;
}

std::vector<Cell> with_phases(const Tool& tool, std::vector<Cell> cells) {
  // Counted before the loop, because phases are appended to the same vector and must not be
  // visited as tiles in their turn.
  const size_t tiles = cells.size();
  for (size_t k = 0; k < tiles; ++k) {
    const CellPixels px = cell_pixels(tool, cells[k]);
    if (!px.tile || !uses_cycling_colour(*px.tile)) continue;
    for (int phase = 1; phase < kCycledColours; ++phase) {
      Cell c = cells[k];
      c.phase = static_cast<uint8_t>(phase);
      cells.push_back(c);
    }
  }
  return cells;
}

PlacedCells placed_cells(const std::vector<Cell>& cells, const Tileset* earlier) {
  std::vector<std::string> names;
  names.reserve(cells.size());
  for (const Cell& c : cells) names.push_back(c.key());
  const SheetPlaces places = place_tiles(names, earlier);
  PlacedCells out;
  // The places can outnumber the cells when an earlier tileset had tiles that are gone. A place
  // that nothing fills keeps the default Cell, whose length of 0 makes it blank.
  out.cells.resize(static_cast<size_t>(places.count));
  for (size_t k = 0; k < cells.size(); ++k) {
    out.cells[static_cast<size_t>(places.place[k])] = cells[k];
  }
  for (const GonePlace& g : places.gone) {
    // The key is split again so that the blank cell's own key() can name the phase as well as the
    // tile.
    const auto [name, phase] = split_phase_key(g.name);
    out.cells[static_cast<size_t>(g.id)] = Cell::gone_tile(name, phase);
    // A phase is said of its tile, if that is gone.
    if (!g.already && phase == 0) out.newly_gone.push_back(g);
  }
  return out;
}

}  // namespace mox::tool
