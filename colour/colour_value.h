#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mox {

// A colour component stepped by `delta` (a function key's one or eight):
// a step that would pass 0 or 63 stops there. Empty when the component is
// at that end already, so the key does nothing at all.
std::optional<int> stepped_component(int value, int delta);

// The six-bit component whose eight-bit stretch lies nearest `v`.
int nearest_six_bit(int v);

// A colour typed at the value prompt: three numbers 0 to 63 ("12 40 63")
// or #RRGGBB in eight-bit hexadecimal, taken to the nearest six-bit values.
struct ColourValue {
  enum class Result { Ok, OutOfRange, NotAColour };
  Result result = Result::NotAColour;
  std::array<int, 3> rgb{};
};
ColourValue parse_colour_value(std::string_view text);

}  // namespace mox
