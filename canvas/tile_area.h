#pragma once

#include "platform/geometry.h"
#include "platform/screen.h"
#include "tile/tile.h"

namespace mox {

struct Editor;

// Tiles on the screen: the 40 by 40 pixels from `origin`. Read and written
// with the pointer hidden, as it is drawn into the same pixels.
Tile tile_on_screen(const Screen& screen, Point origin);
void put_tile_on_screen(Screen& screen, Point origin, const Tile& tile);

// The tile being edited, in its place given by the edition.
Tile tile_area(const Editor& e);
void put_tile_area(Editor& e, const Tile& tile);

// Slot k's picture: the tile area for the current slot, the slot's image
// for every other one. Read and written with the pointer hidden.
Tile slot_picture(const Editor& e, int k);
void put_slot_picture(Editor& e, int k, const Tile& p);

}  // namespace mox
