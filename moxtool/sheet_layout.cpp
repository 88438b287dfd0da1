/*
 * Places equal cells left to right, then down, and measures the sheet around them; columns must
 * not be zero, since the row count and both cell positions divide by it.
 */
#include "moxtool/sheet_layout.h"

#include "moxtool/tile_store.h"

namespace mox::tool {

int SheetLayout::width() const {
  return 2 * margin + columns * kTileSize + (columns - 1) * spacing;
}

int SheetLayout::height() const {
  return 2 * margin + rows * kTileSize + (rows - 1) * spacing;
}

int SheetLayout::cell_x(int index) const {
  return margin + (index % columns) * (kTileSize + spacing);
}

int SheetLayout::cell_y(int index) const {
  return margin + (index / columns) * (kTileSize + spacing);
}

SheetLayout sheet_layout(int count, int columns, int spacing, int margin) {
  SheetLayout l;
  l.columns = columns;
  // Rounds up: 17 tiles in 8 columns give 24 / 8 = 3 rows.
  l.rows = (count + columns - 1) / columns;
  l.spacing = spacing;
  l.margin = margin;
  return l;
}

}  // namespace mox::tool
