#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/palette.h"
#include "tile/tile.h"

namespace mox {

// How visible the seams are where tiles meet: the wrap seams of a tile that
// repeats, and the edges between two tiles side by side. Colours are
// compared as an eye sees them (CIELAB), and a seam is judged against the
// jumps between neighbouring pixels inside the tiles themselves, so a busy
// stone tile may jump at its seam where a smooth sky may not.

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
// row). A tile paired with itself gives its wrap seams.
enum class SeamEdge { Across, Down };

// What a seam's jumps are judged against, made once for each tile: its
// border pixels' colours and its inside neighbour jumps in each direction,
// sorted.
struct SeamProfile {
  std::array<Lab, kSeamSide> first_column, last_column, first_row, last_row;
  std::vector<float> across_jumps;  // between (x, y) and (x + 1, y), sorted
  std::vector<float> down_jumps;    // between (x, y) and (x, y + 1), sorted
  double across_sum = 0;
  double down_sum = 0;
};
SeamProfile seam_profile(const Tile& tile, const LabColours& colours);

struct SeamFigure {
  // The mean jump across the seam over the mean jump between neighbours in
  // the same direction inside both tiles: 1 is as busy as the inside. An
  // inside smoother than an eye can see counts as just noticeable, so a
  // seam that cannot be seen never scores high.
  double score = 0;
  // Seam pixels whose jump is above the inside's 95th percentile (and can
  // be seen), of the 40 along the seam.
  int over = 0;
  // Which of them, from the top (Across) or the left (Down).
  std::array<bool, kSeamSide> marked{};
};

SeamFigure seam_figure(const SeamProfile& first, const SeamProfile& second, SeamEdge edge);

// The same for a single tile's wrap seam.
SeamFigure wrap_seam(const Tile& tile, const LabColours& colours, SeamEdge edge);

// The k-th smallest (from 0) of two sorted lists together.
float kth_of_two(std::span<const float> a, std::span<const float> b, size_t k);

}  // namespace mox
