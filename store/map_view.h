#pragma once

namespace mox {

struct Editor;

// The map view (T): the whole screen as a map of 16 by 12 tiles at their
// real size, from the top left corner, until any key or click, which gives
// back the screen exactly as it was. Colours cycle meanwhile; nothing is
// written and nothing becomes an undo step.
//
// moxedit asks "Map with slot (1-9) ->": another slot's number makes the
// corner set of the current slot's picture and that one in memory, as
// `moxtool terrain` makes it, and lays it by the corner rule from a grid of
// corners in irregular patches of both, new at each T; its seed is on the
// prompt line, and `moxtool terrain --seed` with it makes the same tiles.
// The current slot's own number, and T in moxsolo, repeat the tile alone.
void map_view(Editor& e);

// How many tiles the map shows each way.
constexpr int kMapColumns = 16;
constexpr int kMapRows = 12;

}  // namespace mox
