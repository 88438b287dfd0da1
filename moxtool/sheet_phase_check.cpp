#include "moxtool/sheet_phase_check.h"

#include "moxtool/cycling_frames.h"

namespace mox::tool {

int edited_pixels(const Picture& band, int x0, const Tile& tile, int phase,
                  const Colours& colours) {
  const Tile made = cycling_phase(tile, phase);
  int edited = 0;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const Rgb8 want = colours[made.indexes[static_cast<size_t>(y * kTileSize + x)]];
      const Rgba8 shown = band.colour_at(x0 + x, y);
      if (shown != Rgba8{want.r, want.g, want.b, 255}) ++edited;
    }
  }
  return edited;
}

std::string edited_phase_text(const EditedPhase& e) {
  return e.of + " phase " + std::to_string(e.phase) + ": " + std::to_string(e.pixels) +
         (e.pixels == 1 ? " pixel" : " pixels") + " edited";
}

}  // namespace mox::tool
