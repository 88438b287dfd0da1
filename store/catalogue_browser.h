#pragma once

#include <string>

namespace mox {

struct Editor;

// The load dialog's browser: Up and Down step through the catalogue from
// BrowsePosition, which stays where a browse stops, so the next browse goes
// on from there. With LoadMode TileArea each tile shown goes into the tile area
// with its catalogue palette; with LoadMode Preview it is only previewed.

// The browser loop, on the catalogue opened for its length. `name_on_entry`
// is the load dialog's; LoadMode TileArea leaves the chosen name in it.
void browse_catalogue(Editor& e, std::string& name_on_entry);

}  // namespace mox
