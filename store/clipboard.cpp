#include "store/clipboard.h"

#include <optional>

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "formats/clipboard_file.h"
#include "model/edition.h"
#include "model/editor.h"

namespace mox {

void copy_tile(Editor& e) {
  const Tile tile = tile_area(e);
  e.copied_tile = tile;
  try {
    write_clipboard(e.files, tile);
    e.copied_tile_unwritten = false;
  } catch (const FileError&) {
    // The file may still hold an older copy, which a paste must not take.
    e.copied_tile_unwritten = true;
    e.backend.beep();
  }
}

void paste_tile(Editor& e) {
  std::optional<Tile> tile;
  if (!e.copied_tile_unwritten) tile = read_clipboard(e.files);
  if (!tile) tile = e.copied_tile;
  if (!tile) {
    e.backend.beep();
    return;
  }
  put_tile_area(e, *tile);
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
  // A pasted tile is a new one: a save asks for its name.
  e.CurrentFileName.clear();
  e.edition.set_tile_name(e, "");
  draw_name_field(e, e.edition.tile_name(e));
}

}  // namespace mox
