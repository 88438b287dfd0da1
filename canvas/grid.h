#pragma once

#include "tile/tile.h"

namespace mox {

struct Editor;

// The magnified grid: cell (i, j) covers x 1+10i to 10+10i, y 1+10j to
// 10+10j inside the frame (0, 0)-(401, 401); and the commands that change
// the whole tile and draw the grid again from it (F, C, M, R). All of these
// run with the pointer hidden.

void draw_grid_frame(Editor& e);

// Paints the cell whose top-left pixel is (cell_x, cell_y) and its tile pixel.
void plot_cell(Editor& e, int cell_x, int cell_y);
// Flood fill of side-connected cells from cell (column, row).
void fill_cells(Editor& e, int column, int row);
void copy_grid_to_slot(Editor& e);
void redraw_grid_from_slot(Editor& e);
// The grid's cells drawn from `tile`, for a command that has just put it
// into the tile area.
void draw_grid(Editor& e, const Tile& tile);
// Grid and tile to colour 0; the tile loses its name.
void clear_tile(Editor& e);
// The blank tile into the tile area; the name field shows the tile's name.
void blank_slot(Editor& e);
// M: left and right exchanged; the tile loses its name.
void mirror_tile(Editor& e);
// R: a quarter turn clockwise.
void rotate_tile(Editor& e);
// CellX and CellY: the top-left pixel of the cell under screen point (x, y),
// as if the grid went on over the whole screen.
void set_cell_from(Editor& e, int x, int y);

}  // namespace mox
