#pragma once

namespace mox {

struct Editor;

// M: left and right exchanged; the tile loses its name.
void mirror_tile(Editor& e);
// R: a quarter turn clockwise.
void rotate_tile(Editor& e);

}  // namespace mox
