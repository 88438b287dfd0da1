#include "canvas/grid.h"

#include "canvas/text.h"
#include "model/edition.h"
#include "model/editor.h"

namespace mox {

namespace {

constexpr int kGridFirst = 1;
constexpr int kGridLast = 400;

}  // namespace

void draw_grid_frame(Editor& e) {
  e.screen.draw_box(kModeReplace, e.InterfaceColour, 0, 0, 401, 401);
}

void plot_cell(Editor& e, int cell_x, int cell_y) {
  const int colour = e.CurrentColour.index;
  e.screen.draw_filled_box(kModeReplace, colour, cell_x, cell_y, cell_x + 9, cell_y + 9);
  e.edition.plot_tile_pixel(e, (cell_x - 1) / 10, (cell_y - 1) / 10, colour);
}

void fill_cells(Editor& e, int column, int row) {
  if (e.edition.fill_redraws_frame()) draw_grid_frame(e);
  const int x = 1 + 10 * column, y = 1 + 10 * row;
  const int old_colour = e.screen.get_point(x, y);
  if (old_colour == e.CurrentColour.index) return;
  // The view keeps the fill inside the cells, also when the area has the
  // frame's colour.
  e.screen.set_view(kGridFirst, kGridFirst, kGridLast, kGridLast);
  e.screen.fill_region(x, y, old_colour, e.CurrentColour.index);
  e.screen.set_view(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
  copy_grid_to_slot(e);
}

void copy_grid_to_slot(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      e.screen.draw_point(kModeReplace, e.screen.get_point(5 + 10 * i, 5 + 10 * j), o.x + i,
                          o.y + j);
    }
  }
  e.edition.tile_area_changed(e);
}

void redraw_grid_from_slot(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      const int colour = e.screen.get_point(o.x + i, o.y + j);
      e.screen.draw_filled_box(kModeReplace, colour, 1 + 10 * i, 1 + 10 * j, 10 + 10 * i,
                               10 + 10 * j);
    }
  }
}

void clear_tile(Editor& e) {
  const Point o = e.edition.tile_origin(e);
  e.screen.draw_filled_box(kModeReplace, 0, kGridFirst, kGridFirst, kGridLast, kGridLast);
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

}  // namespace mox
