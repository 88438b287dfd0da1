#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/palette.h"
#include "tile/tile.h"

namespace mox {

// How visible the seams are where tiles meet: the wrap seams of a tile that
// repeats, and the edges between two tiles side by side. Colours are
// compared as an eye sees them (CIELAB). A boundary between two columns (or
// rows) of pixels jumps as far as its step goes beyond the steps beside it
// (a gradient's steady steps are no jump), and it is judged against the
// other boundaries in the same direction: a line the artist drew shows at
// two boundaries at least (into it and out of it), so it is like them; a
// jump that no other boundary shows stands out. So a tile scores the same
// wherever it is cut.

struct Lab {
  float L = 0;
  float a = 0;
  float b = 0;
};

// A colour of six-bit components, as a display shows it (stretched to
// eight bits), in CIELAB under daylight (D65).
Lab lab_of_six_bit(uint8_t red, uint8_t green, uint8_t blue);

// The 256 colours of a palette of 768 six-bit components.
using LabColours = std::array<Lab, 256>;
LabColours lab_colours(std::span<const uint8_t, kPaletteBytes> palette);

// The difference between two colours (CIE 1976): about 2.3 is the least
// difference an eye tells apart.
float colour_difference(const Lab& p, const Lab& q);
constexpr float kJustNoticeable = 2.3f;

constexpr int kSeamSide = kTileSize;

// Which way a seam runs between the first tile and the second: Across puts
// the second to the right of the first (the first's last column against
// the second's first column), Down puts it below (last row against first
// row). A tile beside itself gives its repeat.
enum class SeamEdge { Across, Down };

// A pixel of a boundary is counted in `over` when it jumps more than this
// many times as far as the other boundaries' pixels of the same rank.
constexpr double kStandsOut = 2.0;

struct SeamFigure {
  // The boundary's mean jump over the largest mean jump of the other
  // boundaries it is judged against: 1 is like the tile's other boundaries.
  // Those smoother than an eye can see count as just noticeable, so a seam
  // that cannot be seen never scores high.
  double score = 0;
  // The boundary's pixels that stand out, of the 40: taken largest first,
  // each that jumps more than kStandsOut times as far as the largest of the
  // other boundaries' jumps of the same rank (and can be seen), so that the
  // pixels of a line drawn into the tile, which jump as far at its other
  // edge, do not.
  int over = 0;
  // Which of them, from the top (Across) or the left (Down).
  std::array<bool, kSeamSide> marked{};
  // The boundary judged: between column (Across) or row (Down) `boundary`
  // and the next one round, so 39 is the wrap seam or the edge between two
  // tiles.
  int boundary = kSeamSide - 1;
};

// A tile's boundaries in one direction: the 40 between its columns (for
// Across) or rows (Down), the wrap seam the last.
struct SeamBoundaries {
  // The largest mean of the 39 boundaries inside the tile (the wrap seam
  // left out), and rank by rank the largest of their jumps, largest first.
  float inside_largest = 0;
  std::array<float, kSeamSide> inside_by_rank{};
  // On each line the step from pixel 0 to 1 and from 38 to 39, beside the
  // tile's edges.
  std::array<Lab, kSeamSide> first_step{}, last_step{};
  // The tile repeating: the boundary that stands out most among all 40,
  // judged against the others.
  SeamFigure repeat;
};

// What a tile's seams are judged by, made once for each tile.
struct SeamProfile {
  Tile tile;
  std::array<Lab, kSeamSide> first_column, last_column, first_row, last_row;
  SeamBoundaries across;
  SeamBoundaries down;
};
SeamProfile seam_profile(const Tile& tile, const LabColours& colours);

// The edge between two tiles, judged against the boundaries inside both;
// a tile beside an equal one gives its repeat, as the wrap seams do.
SeamFigure seam_figure(const SeamProfile& first, const SeamProfile& second, SeamEdge edge);

// A single tile's repeat in one direction: the same wherever it is cut.
SeamFigure wrap_seam(const Tile& tile, const LabColours& colours, SeamEdge edge);

}  // namespace mox
