#include "canvas/grid.h"

#include "canvas/text.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"

namespace mox {

namespace {

using screen_map::kCellSize;
using screen_map::kGridCells;

// Left or top pixel of cell column or row i.
constexpr int cell_start(int i) {
  return kGridCells.x1 + kCellSize * i;
}

// The pixel of a cell that its tile pixel is read from.
constexpr int kCellMiddle = kCellSize / 2 - 1;

}  // namespace

void draw_grid_frame(Editor& e) {
  const Rect& f = screen_map::kGridFrame;
  e.screen.draw_box(kModeReplace, e.InterfaceColour, f.x1, f.y1, f.x2, f.y2);
}

void plot_cell(Editor& e, int cell_x, int cell_y) {
  const int colour = e.CurrentColour.index;
  e.screen.draw_filled_box(kModeReplace, colour, cell_x, cell_y, cell_x + kCellSize - 1,
                           cell_y + kCellSize - 1);
  e.edition.plot_tile_pixel(e, (cell_x - kGridCells.x1) / kCellSize,
                            (cell_y - kGridCells.y1) / kCellSize, colour);
}

void fill_cells(Editor& e, int column, int row) {
  if (e.edition.fill_redraws_frame()) draw_grid_frame(e);
  const int x = cell_start(column), y = cell_start(row);
  const int old_colour = e.screen.get_point(x, y);
  if (old_colour == e.CurrentColour.index) return;
  // The view keeps the fill inside the cells, also when the area has the
  // frame's colour.
  e.screen.set_view(kGridCells.x1, kGridCells.y1, kGridCells.x2, kGridCells.y2);
  e.screen.fill_region(x, y, old_colour, e.CurrentColour.index);
  e.screen.set_view(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
  copy_grid_to_slot(e);
}

void copy_grid_to_slot(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      const int colour =
          e.screen.get_point(cell_start(i) + kCellMiddle, cell_start(j) + kCellMiddle);
      e.screen.draw_point(kModeReplace, colour, o.x + i, o.y + j);
    }
  }
  e.edition.tile_area_changed(e);
}

void redraw_grid_from_slot(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      const int colour = e.screen.get_point(o.x + i, o.y + j);
      e.screen.draw_filled_box(kModeReplace, colour, cell_start(i), cell_start(j),
                               cell_start(i) + kCellSize - 1, cell_start(j) + kCellSize - 1);
    }
  }
}

void clear_tile(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  e.screen.draw_filled_box(kModeReplace, 0, kGridCells.x1, kGridCells.y1, kGridCells.x2,
                           kGridCells.y2);
  e.screen.block_put(kModeReplace, o.x, o.y, e.BlankTile);
  e.edition.tile_area_changed(e);
  draw_name_field(e, e.CurrentFileName);
  e.edition.set_tile_name(e, "");
}

void blank_slot(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  e.screen.block_put(kModeReplace, o.x, o.y, e.BlankTile);
  e.edition.tile_area_changed(e);
  draw_name_field(e, e.CurrentFileName);
}

void set_cell_from(Editor& e, int x, int y) {
  e.CellX = kCellSize * (x / kCellSize) + kGridCells.x1;
  e.CellY = kCellSize * (y / kCellSize) + kGridCells.y1;
}

}  // namespace mox
