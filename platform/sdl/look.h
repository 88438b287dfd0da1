#pragma once

#include <cstdint>
#include <limits>

namespace mox::sdl {

// The backend numbers its looks at the window system's events. A look ends
// at a button change, so input that came after a change has a later number;
// keys and buttons keep their order by it.
using Look = uint64_t;
inline constexpr Look kAnyLook = std::numeric_limits<Look>::max();

}  // namespace mox::sdl
