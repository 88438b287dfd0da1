#include "transform/mirror_rotate.h"

#include "canvas/grid.h"
#include "canvas/tile_area.h"
#include "model/edition.h"
#include "model/editor.h"
#include "tile/tile.h"

namespace mox {

void mirror_tile(Editor& e) {
  const Tile mirrored = mirror(tile_area(e));
  // Clearing first is what takes the slot's name away.
  clear_tile(e);
  put_tile_area(e, mirrored);
  e.edition.tile_area_changed(e);
  draw_grid(e, mirrored);
}

// Every pixel is drawn again, so the slot needs no blanking and keeps its
// name.
void rotate_tile(Editor& e) {
  const Tile turned = turn_clockwise(tile_area(e));
  put_tile_area(e, turned);
  e.edition.tile_area_changed(e);
  draw_grid(e, turned);
}

}  // namespace mox
