/*
 * Moves a tile between WorkTile and its file. Writing packs WorkTile into a tile and hands it to
 * the file layer. Loading decodes into WorkTile first, and the tile area and the slot's stored
 * picture change only once that succeeded; a failure leaves as an exception.
 */
#include "store/tile_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "canvas/tile_area.h"
#include "formats/tile_file.h"
#include "model/edition.h"
#include "model/editor.h"
#include "tile/tile.h"

namespace mox {

namespace {

std::string file_of(const Editor& e, const std::string& name) {
  const std::string file = find_tile_file(e.files, name);
  if (file.empty()) throw FileError("no tile file for the name " + name);
  return file;
}

}  // namespace

void note_stored_picture(Editor& e) {
  e.SlotTable[e.CurrentSlot].stored = block_tile(e.WorkTile);
}

bool write_tile_file(Editor& e, const std::string& name) {
  const std::string file = file_of(e, name);
  return write_tile(e.files, file, block_tile(e.WorkTile));
}

void read_tile_file(Editor& e, const std::string& name) {
  const std::string file = find_tile_file(e.files, name);
  std::error_code ec;
  // With the error code, exists() returns false instead of throwing, so a path that cannot be
  // examined also ends as not found.
  if (file.empty() || !std::filesystem::exists(e.files.path(file), ec)) {
    throw ToldFileError(name + " not found");
  }
  TileDecode result = TileDecode::Ok;
  try {
    result = read_tile_over(e.files, file, e.WorkTile);
  } catch (const FileError&) {
    throw ToldFileError(file + " cannot be read");
  }
  if (result != TileDecode::Ok) throw ToldFileError(file + " is damaged");
}

void put_tile_file_into_tile_area(Editor& e, const std::string& name,
                                  void (*clear_first)(Editor&)) {
  read_tile_file(e, name);
  // The single-tile edition's copies of the tile pass through WorkTile.
  const TileImage tile = e.WorkTile;
  clear_first(e);
  // Puts back the loaded tile in case clear_first went through WorkTile; the next two calls take
  // their picture from there.
  e.WorkTile = tile;
  put_tile_area(e, block_tile(e.WorkTile));
  note_stored_picture(e);
  e.edition.tile_area_changed(e);
}

}  // namespace mox
