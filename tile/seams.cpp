#include "tile/seams.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/colour_stretch.h"

namespace mox {

namespace {

constexpr int kSide = kSeamSide;

// A pixel's jump against the largest that other boundaries show on its line.
bool stands_out(float jump, float others) {
  return jump > kStandsOut * std::max(kJustNoticeable, others);
}

// sRGB's transfer curve undone: the light a component stands for.
double linear(uint8_t eight_bit) {
  const double c = eight_bit / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double lab_f(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

// Lab colours of a tile's pixels, row by row.
using LabPixels = std::array<Lab, kSide * kSide>;

Lab step(const Lab& from, const Lab& to) {
  return {to.L - from.L, to.a - from.a, to.b - from.b};
}

// How far a step between neighbours goes beyond the steps beside it: its
// difference from the more alike of the two. A gradient's steady steps are
// no jump, however steep; the step into a line drawn on a plain ground is
// the whole jump, and so is a break in a gradient.
float jump_beyond(const Lab& here, const Lab& before, const Lab& after) {
  return std::min(colour_difference(here, before), colour_difference(here, after));
}

// The boundaries in one direction: jump[k][line] at the boundary between
// pixel k of the line and pixel k + 1 round, beyond the steps beside it
// round the repeat. A line is a row for Across, a column for Down.
using Jumps = std::array<std::array<float, kSide>, kSide>;

// The boundary whose mean is largest, the wrap seam first among equals, so
// that a tile whose boundaries are all alike is judged at its seam.
int largest_boundary(const std::array<float, kSide>& means) {
  int best = kSide - 1;
  for (int k = 0; k + 1 < kSide; ++k) {
    if (means[k] > means[best]) best = k;
  }
  return best;
}

using Line = std::array<float, kSide>;

float mean(const Line& v) {
  double sum = 0;
  for (const float x : v) sum += x;
  return static_cast<float>(sum / kSide);
}

Line largest_first(Line v) {
  std::sort(v.begin(), v.end(), std::greater<>());
  return v;
}

// The pixels of a boundary that stand out, rank by rank: its largest jump
// against the largest of the others' largest jumps, its second against
// their second, and so on (equal jumps from the top line down), and each
// against the others' largest mean as well. A line drawn into the tile
// jumps as far at its other edge, where as many pixels jump, so none of its
// pixels stands out.
void mark_by_rank(SeamFigure& f, const Line& jumps, const Line& others_by_rank, float others_mean) {
  // Nothing can stand out against even the others' smallest.
  const float least = std::max(others_by_rank.back(), others_mean);
  if (!stands_out(*std::max_element(jumps.begin(), jumps.end()), least)) return;
  std::array<int, kSide> order;
  for (int k = 0; k < kSide; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](int p, int q) { return jumps[p] > jumps[q]; });
  for (int rank = 0; rank < kSide; ++rank) {
    if (!stands_out(jumps[order[rank]], std::max(others_by_rank[rank], others_mean))) continue;
    f.marked[order[rank]] = true;
    ++f.over;
  }
}

// Rank by rank, the largest of the boundaries' jumps of that rank.
void take_largest_by_rank(Line& largest, const Line& jumps) {
  const Line sorted = largest_first(jumps);
  for (int r = 0; r < kSide; ++r) largest[r] = std::max(largest[r], sorted[r]);
}

// The repeat: the boundary that stands out most, against the largest of the
// others, and its pixels rank by rank against theirs.
SeamFigure repeat_figure(const Jumps& jump) {
  Line means;
  for (int k = 0; k < kSide; ++k) means[k] = mean(jump[k]);
  SeamFigure f;
  f.boundary = largest_boundary(means);
  float others = 0;
  Line others_by_rank{};
  for (int k = 0; k < kSide; ++k) {
    if (k == f.boundary) continue;
    others = std::max(others, means[k]);
    take_largest_by_rank(others_by_rank, jump[k]);
  }
  f.score = means[f.boundary] / std::max(kJustNoticeable, others);
  mark_by_rank(f, jump[f.boundary], others_by_rank, others);
  return f;
}

SeamBoundaries boundaries_of(const LabPixels& lab, bool across) {
  const auto at = [&](int line, int k) {
    return across ? lab[line * kSide + k] : lab[k * kSide + line];
  };
  // steps[k][line]: from pixel k to pixel k + 1 round.
  std::array<std::array<Lab, kSide>, kSide> steps;
  for (int line = 0; line < kSide; ++line) {
    for (int k = 0; k < kSide; ++k) steps[k][line] = step(at(line, k), at(line, (k + 1) % kSide));
  }
  SeamBoundaries b;
  Jumps round{};
  for (int k = 0; k < kSide; ++k) {
    const int before = (k + kSide - 1) % kSide;
    const int after = (k + 1) % kSide;
    Line inside{};
    for (int line = 0; line < kSide; ++line) {
      const Lab& s = steps[k][line];
      round[k][line] = jump_beyond(s, steps[before][line], steps[after][line]);
      // Inside the tile alone the first and the last boundary have a step
      // beside them on one side only.
      const Lab& inner_before = k == 0 ? steps[after][line] : steps[before][line];
      const Lab& inner_after = k == kSide - 2 ? steps[before][line] : steps[after][line];
      inside[line] = jump_beyond(s, inner_before, inner_after);
    }
    if (k == kSide - 1) continue;
    b.inside_largest = std::max(b.inside_largest, mean(inside));
    take_largest_by_rank(b.inside_by_rank, inside);
  }
  for (int line = 0; line < kSide; ++line) {
    b.first_step[line] = steps[0][line];
    b.last_step[line] = steps[kSide - 2][line];
  }
  b.repeat = repeat_figure(round);
  return b;
}

}  // namespace

Lab lab_of_six_bit(uint8_t red, uint8_t green, uint8_t blue) {
  const double r = linear(six_to_eight(red));
  const double g = linear(six_to_eight(green));
  const double b = linear(six_to_eight(blue));
  // Linear sRGB to CIE XYZ, each over the D65 white's.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = lab_f(x);
  const double fy = lab_f(y);
  const double fz = lab_f(z);
  return {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)),
          static_cast<float>(200 * (fy - fz))};
}

LabColours lab_colours(std::span<const uint8_t, kPaletteBytes> palette) {
  LabColours out;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = lab_of_six_bit(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
  }
  return out;
}

float colour_difference(const Lab& p, const Lab& q) {
  const float dl = p.L - q.L;
  const float da = p.a - q.a;
  const float db = p.b - q.b;
  return std::sqrt(dl * dl + da * da + db * db);
}

SeamProfile seam_profile(const Tile& tile, const LabColours& colours) {
  LabPixels lab;
  for (size_t k = 0; k < lab.size(); ++k) lab[k] = colours[tile.indexes[k]];
  SeamProfile p;
  p.tile = tile;
  for (int k = 0; k < kSide; ++k) {
    p.first_column[k] = lab[k * kSide];
    p.last_column[k] = lab[k * kSide + kSide - 1];
    p.first_row[k] = lab[k];
    p.last_row[k] = lab[(kSide - 1) * kSide + k];
  }
  p.across = boundaries_of(lab, true);
  p.down = boundaries_of(lab, false);
  return p;
}

SeamFigure seam_figure(const SeamProfile& first, const SeamProfile& second, SeamEdge edge) {
  const bool across = edge == SeamEdge::Across;
  const SeamBoundaries& a = across ? first.across : first.down;
  const SeamBoundaries& b = across ? second.across : second.down;
  // Side by side, a tile and its equal are its repeat.
  if (&first == &second || first.tile == second.tile) return a.repeat;

  const auto& ends = across ? first.last_column : first.last_row;
  const auto& starts = across ? second.first_column : second.first_row;
  SeamFigure f;
  Line jumps;
  double sum = 0;
  for (int k = 0; k < kSide; ++k) {
    jumps[k] = jump_beyond(step(ends[k], starts[k]), a.last_step[k], b.first_step[k]);
    sum += jumps[k];
  }
  Line inside_by_rank;
  for (int r = 0; r < kSide; ++r)
    inside_by_rank[r] = std::max(a.inside_by_rank[r], b.inside_by_rank[r]);
  const float inside = std::max({kJustNoticeable, a.inside_largest, b.inside_largest});
  mark_by_rank(f, jumps, inside_by_rank, inside);
  f.score = sum / kSide / inside;
  return f;
}

SeamFigure wrap_seam(const Tile& tile, const LabColours& colours, SeamEdge edge) {
  const SeamProfile p = seam_profile(tile, colours);
  return edge == SeamEdge::Across ? p.across.repeat : p.down.repeat;
}

}  // namespace mox
