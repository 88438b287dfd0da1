#pragma once

#include "platform/geometry.h"

// Where everything sits on the 640 by 480 screen. Each place is named once
// here; the drawing code and the tests take their coordinates from these.
namespace mox::screen_map {

constexpr Rect kScreen{0, 0, 639, 479};

// The magnified grid: 40 by 40 cells of 10 by 10 pixels inside a frame one
// pixel wide. Cell (i, j) covers (1 + 10i, 1 + 10j) to (10 + 10i, 10 + 10j).
constexpr int kCellSize = 10;
constexpr Rect kGridFrame{0, 0, 401, 401};
constexpr Rect kGridCells{1, 1, 400, 400};
// Pointer positions that name a cell: position p names cell p / 10.
constexpr Rect kGridPointerArea{0, 0, 399, 399};
// The mouse range while the left button paints, so a stroke stays on the
// grid.
constexpr Rect kPaintingRange{0, 0, 398, 398};
// Up to here the large pointer is shown; beyond, the small one.
constexpr Rect kLargePointerArea{0, 0, 400, 400};
// Where the pointer starts.
constexpr Point kPointerStart{200, 200};

// The palette strip: colours 0 to 127 in the upper row, 128 to 255 in the
// lower, each 5 pixels wide. A left press takes a colour from below the
// strip's first line.
constexpr int kStripSwatchWidth = 5;
constexpr int kStripColoursPerRow = 128;
constexpr Rect kStripUpperRow{0, 460, 639, 469};
constexpr Rect kStripLowerRow{0, 470, 639, 479};

// The read-outs below the grid.
constexpr Point kCellReadout{200, 405};
constexpr Point kCurrentColourText{1, 402};
constexpr Rect kCurrentColourSwatch{1, 420, 60, 440};
constexpr Point kRgbHeading{80, 415};
constexpr Point kRedValue{70, 428};
constexpr Point kGreenValue{102, 428};
constexpr Point kBlueValue{134, 428};
constexpr Point kPaletteNumber{1, 445};

// The prompt line; a full prompt is wiped by this many blanks. A typed name
// is echoed on it from kNameEcho onwards.
constexpr Point kPrompt{100, 445};
constexpr int kPromptBlanks = 42;
constexpr Point kNameEcho{360, 445};

// "Filename = " and the name, above the slots.
constexpr Point kNameField{410, 135};

// The 3 by 3 block of 40 by 40 tiles beside the grid: moxedit's nine slots
// laid out like a numeric keypad (7 8 9 on top), moxsolo's tiled preview.
constexpr Rect kSlotBlock{411, 151, 530, 270};
constexpr Rect kSlotBlockFrame{410, 150, 531, 271};
constexpr Rect kTiledPreview = kSlotBlock;

// Top-left pixel of slot k (1 to 9).
constexpr Point slot_origin(int k) {
  const int column = (k - 1) % 3, row = 2 - (k - 1) / 3;
  return {kSlotBlock.x1 + 40 * column, kSlotBlock.y1 + 40 * row};
}

// The view-only load: the tile is drawn at kPreviewTile, then three times
// enlarged over kEnlargedPreview, with its name below. kPreviewClear is
// wiped before each tile is shown.
constexpr Point kPreviewTile{490, 360};
constexpr Rect kEnlargedPreview{410, 280, 529, 399};
constexpr int kEnlargedScale = 3;
constexpr Rect kPreviewClear{410, 290, 530, 410};
constexpr Point kPreviewName{440, 400};

}  // namespace mox::screen_map
