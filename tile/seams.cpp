#include "tile/seams.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/colour_stretch.h"

namespace mox {

namespace {

constexpr int kSide = kSeamSide;
constexpr double kPercentile = 0.95;

// sRGB's transfer curve undone: the light a component stands for.
double linear(uint8_t eight_bit) {
  const double c = eight_bit / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double lab_f(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

// The jumps between each pixel and its neighbour one step along, inside the
// tile only, sorted.
std::vector<float> inside_jumps(const std::array<Lab, kSide * kSide>& lab, int dx, int dy,
                                double& sum) {
  std::vector<float> jumps;
  jumps.reserve(static_cast<size_t>(kSide * (kSide - 1)));
  sum = 0;
  for (int y = 0; y + dy < kSide; ++y) {
    for (int x = 0; x + dx < kSide; ++x) {
      const float d = colour_difference(lab[y * kSide + x], lab[(y + dy) * kSide + x + dx]);
      jumps.push_back(d);
      sum += d;
    }
  }
  std::sort(jumps.begin(), jumps.end());
  return jumps;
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
  std::array<Lab, kSide * kSide> lab;
  for (size_t k = 0; k < lab.size(); ++k) lab[k] = colours[tile.indexes[k]];
  SeamProfile p;
  for (int k = 0; k < kSide; ++k) {
    p.first_column[k] = lab[k * kSide];
    p.last_column[k] = lab[k * kSide + kSide - 1];
    p.first_row[k] = lab[k];
    p.last_row[k] = lab[(kSide - 1) * kSide + k];
  }
  p.across_jumps = inside_jumps(lab, 1, 0, p.across_sum);
  p.down_jumps = inside_jumps(lab, 0, 1, p.down_sum);
  return p;
}

float kth_of_two(std::span<const float> a, std::span<const float> b, size_t k) {
  // Take i from a and k + 1 - i from b: the first i where a's next one is
  // no smaller than b's last one taken.
  size_t lo = k + 1 > b.size() ? k + 1 - b.size() : 0;
  size_t hi = std::min(k + 1, a.size());
  while (lo < hi) {
    const size_t i = (lo + hi) / 2;
    if (a[i] < b[k - i]) {
      lo = i + 1;
    } else {
      hi = i;
    }
  }
  const size_t j = k + 1 - lo;
  constexpr float none = -std::numeric_limits<float>::infinity();
  return std::max(lo > 0 ? a[lo - 1] : none, j > 0 ? b[j - 1] : none);
}

SeamFigure seam_figure(const SeamProfile& first, const SeamProfile& second, SeamEdge edge) {
  const bool across = edge == SeamEdge::Across;
  const auto& ends = across ? first.last_column : first.last_row;
  const auto& starts = across ? second.first_column : second.first_row;
  const std::vector<float>& a = across ? first.across_jumps : first.down_jumps;
  const std::vector<float>& b = across ? second.across_jumps : second.down_jumps;
  const double inside_sum =
      across ? first.across_sum + second.across_sum : first.down_sum + second.down_sum;
  const size_t inside_count = a.size() + b.size();

  const size_t rank =
      static_cast<size_t>(std::ceil(kPercentile * static_cast<double>(inside_count)));
  const float threshold = std::max(kJustNoticeable, kth_of_two(a, b, rank - 1));
  SeamFigure f;
  double seam_sum = 0;
  for (int k = 0; k < kSide; ++k) {
    const float d = colour_difference(ends[k], starts[k]);
    seam_sum += d;
    if (d > threshold) {
      f.marked[k] = true;
      ++f.over;
    }
  }
  const double inside_mean = inside_sum / static_cast<double>(inside_count);
  f.score = (seam_sum / kSide) / std::max<double>(kJustNoticeable, inside_mean);
  return f;
}

SeamFigure wrap_seam(const Tile& tile, const LabColours& colours, SeamEdge edge) {
  const SeamProfile p = seam_profile(tile, colours);
  return seam_figure(p, p, edge);
}

}  // namespace mox
