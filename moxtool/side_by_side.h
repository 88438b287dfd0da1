#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/colour_depth.h"
#include "tile/tile.h"

namespace mox::tool {

// A picture of tiles side by side, each enlarged and under a label of its
// own: a tile's versions, a recovery file's slots, the two sides of a
// diff, the three of a merge and its result.

struct Panel {
  std::string label;  // printable ASCII, drawn in the 8 by 14 font
  Tile pixels;
  const Colours* colours = nullptr;
  // A panel of marks: the marked pixels in their colours, each framed,
  // the others grey, so that what changed or conflicts stands out.
  std::optional<std::array<bool, kTilePixels>> marked;
};

// Where everything goes: a margin round the picture, the panels in a row
// with a gap between them, each label above its tile.
constexpr int kPictureMargin = 4;
constexpr int kPanelGap = 8;
constexpr int kLabelHeight = 14;
constexpr int kLabelGap = 2;
constexpr int kLabelCharacterWidth = 8;

struct PanelPlace {
  int x = 0;  // the tile's top left pixel in the picture
  int y = 0;
};
struct SideBySideLayout {
  int width = 0;
  int height = 0;
  std::vector<PanelPlace> tiles;
};
// Each panel as wide as its tile or its label, whichever is wider.
SideBySideLayout lay_out_side_by_side(const std::vector<Panel>& panels, int scale);

// The colours around the tiles.
inline constexpr Rgb8 kPictureBackground{0, 0, 0};
inline constexpr Rgb8 kLabelInk{255, 255, 255};
inline constexpr Rgb8 kUnmarked{128, 128, 128};
inline constexpr Rgb8 kMarkFrame{255, 0, 255};

// The picture in RGB, row by row.
struct SideBySidePicture {
  SideBySideLayout layout;
  std::vector<Rgb8> pixels;
};
SideBySidePicture draw_side_by_side(const std::vector<Panel>& panels, int scale);

// The picture as a PNG, written whole or not at all (moxtool's outputs'
// rules). Indexed on the colours it holds; when the tiles' palettes hold
// more than 256 between them, in RGBA. Throws WorkError naming the target.
void write_side_by_side(const std::filesystem::path& target, const std::vector<Panel>& panels,
                        int scale, bool force = false);

}  // namespace mox::tool
