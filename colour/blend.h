#pragma once

namespace mox {

struct Editor;

// B: the user clicks a first and a last colour; the entries between them
// become an even ramp from the one to the other.
void blend_colours(Editor& e);

}  // namespace mox
