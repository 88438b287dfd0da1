#include "canvas/grid.h"

#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

namespace {

using screen_map::kCellSize;
using screen_map::kGridCells;

// Left or top pixel of cell column or row i.
constexpr int cell_start(int i) {
  // Serves rows as well as columns, so it relies on the grid starting at the same x and y: index 3
  // gives pixel 31 on either axis.
  return kGridCells.x1 + kCellSize * i;
}

// The pixel of a cell that its tile pixel is read from.
constexpr int kCellMiddle = kCellSize / 2 - 1;

}  // namespace

void draw_grid_frame(Editor& e) {
  const Rect& f = screen_map::kGridFrame;
  e.screen.draw_box(kModeReplace, e.InterfaceColour, f.x1, f.y1, f.x2, f.y2);
}

// The division turns the corner pixel back into a tile coordinate: cell_x 31 gives (31 - 1) / 10 =
// 3.
void plot_cell(Editor& e, int cell_x, int cell_y) {
  const int colour = e.CurrentColour.index;
  e.screen.draw_filled_box(kModeReplace, colour, cell_x, cell_y, cell_x + kCellSize - 1,
                           cell_y + kCellSize - 1);
  e.edition.plot_tile_pixel(e, (cell_x - kGridCells.x1) / kCellSize,
                            (cell_y - kGridCells.y1) / kCellSize, colour);
}

void fill_cells(Editor& e, int column, int row) {
  if (e.edition.fill_redraws_frame()) draw_grid_frame(e);
  const Tile before = tile_area(e);
  const Tile after = fill(before, column, row, static_cast<uint8_t>(e.CurrentColour.index));
  if (after == before) return;
  put_tile_area(e, after);
  e.edition.tile_area_changed(e);
  draw_grid(e, after);
}

void copy_grid_to_slot(Editor& e) {
  Tile tile;
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      // One pixel near the middle stands for the whole cell, so cell (2, 0) is read at (25, 5),
      // clear of an outline drawn along the cell's border.
      tile.at(i, j) = static_cast<uint8_t>(
          e.screen.get_point(cell_start(i) + kCellMiddle, cell_start(j) + kCellMiddle));
    }
  }
  put_tile_area(e, tile);
  e.edition.tile_area_changed(e);
}

void redraw_grid_from_slot(Editor& e) {
  draw_grid(e, tile_area(e));
}

void draw_grid(Editor& e, const Tile& tile) {
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      e.screen.draw_filled_box(kModeReplace, tile.at(i, j), cell_start(i), cell_start(j),
                               cell_start(i) + kCellSize - 1, cell_start(j) + kCellSize - 1);
    }
  }
}

void clear_tile(Editor& e) {
  e.screen.draw_filled_box(kModeReplace, 0, kGridCells.x1, kGridCells.y1, kGridCells.x2,
                           kGridCells.y2);
  put_tile_area(e, Tile{});
  e.edition.tile_area_changed(e);
  e.edition.set_tile_name(e, "");
  draw_name_field(e, e.edition.tile_name(e));
}

void blank_slot(Editor& e) {
  put_tile_area(e, Tile{});
  e.edition.tile_area_changed(e);
  // The field names the tile being edited, which the blank does not rename.
  draw_name_field(e, e.edition.tile_name(e));
}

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

void set_cell_from(Editor& e, int x, int y) {
  // Integer division drops the offset within the cell: x = 47 gives 10 * 4 + 1 = 41. Nothing is
  // clamped to the grid.
  e.CellX = kCellSize * (x / kCellSize) + kGridCells.x1;
  e.CellY = kCellSize * (y / kCellSize) + kGridCells.y1;
}

}  // namespace mox
