/*
 * Works out colour cycling in two ways: by rotating the palette a step at a time, or by replacing
 * a tile's indexes while the palette stays put. Both must turn the same way to show the same
 * picture.
 */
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

Tile cycling_phase(const Tile& tile, int steps) {
  Tile out = tile;
  for (uint8_t& i : out.indexes) {
    if (i < kFirstCycledColour || i > kLastCycledColour) continue;
    // C++ keeps the sign in a remainder, so the second one brings it back to 0 to 25: index 103
    // three steps on gives -2, then 24, thus 126.
    const int turned =
        ((i - kFirstCycledColour - steps) % kCycledColours + kCycledColours) % kCycledColours;
    i = static_cast<uint8_t>(kFirstCycledColour + turned);
  }
  return out;
}

int step_milliseconds(int cycle_delay) {
  return (cycle_delay + 1) * 1000 / kPassesPerSecond;
}

int frame_hundredths(int cycle_delay) {
  // Rounded to the nearest hundredth, then raised to 2: a delay of 24 is 25 ms and gives 3, a
  // delay of 0 gives 2.
  return std::max(kShortestFrame, (step_milliseconds(cycle_delay) + 5) / 10);
}

}  // namespace mox::tool
