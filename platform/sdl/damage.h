#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/frame.h"

namespace mox::sdl {

// Which colour indexes look different since the last frame.
using ChangedColours = std::array<bool, 256>;

// The entries whose window colour differs between two colour tables.
ChangedColours changed_colours(const ColourTable& before, const ColourTable& after);

// The colour indexes as last sent to the window, looked at in squares of
// kDamageSquare pixels, with the set of indexes each square holds. A change
// of colours then costs a look at each square's set, not at every pixel.
class ShownScreen {
 public:
  static constexpr int kDamageSquare = 16;

  ShownScreen();

  // Everything in `pixels` (640x480 indexes) is on the window now.
  void reset(const uint8_t* pixels);
  // Appends the rectangles to send again so that the window shows `pixels`
  // in the colours now in force: the squares where an index changed (looked
  // for only when `pixels_changed`) and those holding a colour of `changed`.
  // Neighbouring squares are joined; rectangles never overlap. Then takes
  // `pixels` as sent.
  void update(const uint8_t* pixels, bool pixels_changed, const ChangedColours& changed,
              std::vector<Rect>& out);

  const uint8_t* pixels() const { return shown_.data(); }

 private:
  using ColourSet = std::array<uint64_t, 4>;
  void collect_colours(int square);

  std::vector<uint8_t> shown_;
  std::vector<ColourSet> colours_;  // by square, row by row
  std::vector<uint8_t> dirty_;
};

}  // namespace mox::sdl
