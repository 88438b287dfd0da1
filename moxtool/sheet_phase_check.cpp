/*
 * Finds the phase cells whose pixels differ from what their tile would give. want() names the
 * tiles of interest and has to come before tile_cut(), which ignores others. check() compares a
 * cell at once or stores it until its tile is known; edited() settles the stored ones and so comes
 * last.
 */
#include "moxtool/sheet_phase_check.h"

#include <algorithm>
#include <tuple>

#include "moxtool/cycling_frames.h"
#include "moxtool/tile_intake.h"

namespace mox::tool {

int edited_pixels(const Picture& band, int x0, const Tile& tile, int phase,
                  const Colours& colours) {
  const Tile made = cycling_phase(tile, phase);
  int edited = 0;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const Rgb8 want = colours[made.indexes[static_cast<size_t>(y * kTileSize + x)]];
      const Rgba8 shown = band.colour_at(x0 + x, y);
      // Alpha has to be 255, so a pixel made transparent counts as edited.
      if (shown != Rgba8{want.r, want.g, want.b, 255}) ++edited;
    }
  }
  return edited;
}

std::string edited_phase_text(const EditedPhase& e) {
  return e.of + " phase " + std::to_string(e.phase) + ": " + std::to_string(e.pixels) +
         (e.pixels == 1 ? " pixel" : " pixels") + " edited";
}

void PhaseChecks::tile_cut(const std::string& name, const Tile& tile) {
  if (wanted_.contains(name)) cut_.emplace(name, tile);
}

void PhaseChecks::check(const std::string& of, int phase, const Picture& band, int x0,
                        const Colours& colours) {
  const Tile* made_from = reference(of);
  if (made_from) {
    const int edited = edited_pixels(band, x0, *made_from, phase, colours);
    if (edited > 0) edited_.push_back({of, phase, edited});
    return;
  }
  // Its tile comes later in the picture: the cell waits for it.
  Waiting w{of, phase, {}, &colours};
  // The pixels are copied because the band may be reused before the comparison, but colours is
  // kept as a pointer and has to live until edited() is called.
  w.pixels.width = kTileSize;
  w.pixels.height = kTileSize;
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      const Rgba8 shown = band.colour_at(x0 + x, y);
      w.pixels.pixels.insert(w.pixels.pixels.end(), {shown.r, shown.g, shown.b, shown.a});
    }
  }
  waiting_.push_back(std::move(w));
}

std::vector<EditedPhase> PhaseChecks::edited() {
  for (const Waiting& w : waiting_) {
    const Tile* made_from = reference(w.of);
    // A tile that never turned up counts as 0 edits, so its phases go unreported.
    const int edited = made_from ? edited_pixels(w.pixels, 0, *made_from, w.phase, *w.colours) : 0;
    if (edited > 0) edited_.push_back({w.of, w.phase, edited});
  }
  waiting_.clear();
  std::sort(edited_.begin(), edited_.end(), [](const EditedPhase& a, const EditedPhase& b) {
    return std::tie(a.of, a.phase) < std::tie(b.of, b.phase);
  });
  return edited_;
}

const Tile* PhaseChecks::reference(const std::string& name) {
  // A missing file is remembered too, as nullopt, so that it is looked up once per name. The
  // earlier pixels win over the cut ones when both are there.
  auto it = before_.find(name);
  if (it == before_.end()) {
    std::optional<Tile> t = existing_.exists(name) ? pixels_before(files_, name) : std::nullopt;
    it = before_.emplace(name, std::move(t)).first;
  }
  if (it->second) return &*it->second;
  const auto cut = cut_.find(name);
  return cut == cut_.end() ? nullptr : &cut->second;
}

}  // namespace mox::tool
