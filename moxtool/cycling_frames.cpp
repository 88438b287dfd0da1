#include "moxtool/cycling_frames.h"

#include <algorithm>

namespace mox::tool {

namespace {
constexpr int kPassesPerSecond = 1000;
constexpr int kShortestFrame = 2;
}  // namespace

Colours rotated_once(const Colours& colours) {
  Colours out = colours;
  for (int k = kFirstCycledColour + 1; k <= kLastCycledColour; ++k) out[k] = colours[k - 1];
  out[kFirstCycledColour] = colours[kLastCycledColour];
  return out;
}

bool uses_cycling_colour(const Tile& tile) {
  return std::any_of(tile.indexes.begin(), tile.indexes.end(),
                     [](uint8_t i) { return i >= kFirstCycledColour && i <= kLastCycledColour; });
}

std::vector<Colours> cycling_frames(const Colours& colours, bool cycling) {
  std::vector<Colours> frames{colours};
  if (!cycling) return frames;
  for (int k = 1; k < kCycledColours; ++k) frames.push_back(rotated_once(frames.back()));
  return frames;
}

int frame_hundredths(int cycle_delay) {
  const int ms = (cycle_delay + 1) * 1000 / kPassesPerSecond;
  return std::max(kShortestFrame, (ms + 5) / 10);
}

}  // namespace mox::tool
