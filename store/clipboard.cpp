#include "store/clipboard.h"

#include <algorithm>
#include <optional>

#include "canvas/grid.h"
#include "canvas/text.h"
#include "formats/clipboard_file.h"
#include "model/edition.h"
#include "model/editor.h"

namespace mox {

void copy_tile(Editor& e) {
  TileImage block{};
  const Point o = e.edition.tile_origin(e);
  e.screen.block_get(o.x, o.y, o.x + kTileSize - 1, o.y + kTileSize - 1, block);
  TilePicture picture;
  std::copy_n(block.begin() + 4, kTilePixels, picture.begin());
  e.copied_picture = picture;
  try {
    write_clipboard(e.files, picture);
    e.copied_picture_unwritten = false;
  } catch (const FileError&) {
    // The file may still hold an older copy, which a paste must not take.
    e.copied_picture_unwritten = true;
    e.backend.beep();
  }
}

void paste_tile(Editor& e) {
  std::optional<TilePicture> picture;
  if (!e.copied_picture_unwritten) picture = read_clipboard(e.files);
  if (!picture) picture = e.copied_picture;
  if (!picture) {
    e.backend.beep();
    return;
  }
  TileImage block{};
  block[0] = kTileSize - 1;
  block[2] = kTileSize - 1;
  std::copy(picture->begin(), picture->end(), block.begin() + 4);
  const Point o = e.edition.tile_origin(e);
  e.screen.block_put(kModeReplace, o.x, o.y, block);
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
  // A pasted tile is a new one: a save asks for its name.
  e.CurrentFileName.clear();
  e.edition.set_tile_name(e, "");
  draw_name_field(e, e.edition.tile_name(e));
}

}  // namespace mox
