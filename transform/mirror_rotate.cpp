#include "transform/mirror_rotate.h"

#include <array>
#include <cstdint>
#include <memory>

#include "canvas/grid.h"
#include "model/edition.h"
#include "model/editor.h"

namespace mox {

namespace {

// Work arrays indexed [i][j], column i and row j of the tile.
using WorkArray = std::array<std::array<uint16_t, kTileSize>, kTileSize>;

}  // namespace

void mirror_tile(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  // The mirror's work array exists only while the mirror runs.
  auto work = std::make_unique<WorkArray>();
  WorkArray& w = *work;
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      w[i][j] = static_cast<uint16_t>(e.screen.get_point(o.x + i, o.y + j));
    }
  }
  // Clearing first is what takes the slot's name away.
  clear_tile(e);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      e.screen.draw_point(kModeReplace, w[i][j], o.x + kTileSize - 1 - i, o.y + j);
    }
  }
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
}

void rotate_tile(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  WorkArray a;
  // Column by column from the bottom up, so that drawing row by row turns
  // the picture clockwise.
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      a[i][j] = static_cast<uint16_t>(e.screen.get_point(o.x + j, o.y + kTileSize - 1 - i));
    }
  }
  // Every pixel is drawn again, so the slot needs no blanking and keeps its
  // name.
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      e.screen.draw_point(kModeReplace, a[i][j], o.x + i, o.y + j);
    }
  }
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
}

}  // namespace mox
