#pragma once

namespace mox::tool {

// Where the tiles of a sheet lie: `columns` cells of 40 by 40 pixels a row,
// `spacing` pixels between cells and `margin` pixels around them all, as
// Tiled cuts a tileset picture.
struct SheetLayout {
  int columns = 1;
  int rows = 1;
  int spacing = 0;
  int margin = 0;

  int width() const;
  int height() const;
  int cell_x(int index) const;
  int cell_y(int index) const;
};

// The layout for `count` tiles.
SheetLayout sheet_layout(int count, int columns, int spacing, int margin);

}  // namespace mox::tool
