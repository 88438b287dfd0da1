#pragma once

#include <string>

#include "model/edition.h"

namespace mox {

struct Editor;

// The load dialog's browser: Up and Down step through the catalogue from
// BrowsePosition, which stays where a browse stops, so the next browse goes
// on from there. Loading into the tile area, each tile shown goes there with
// its catalogue palette; for the preview it is only previewed.

// The browser loop, on the catalogue opened for its length. `name_on_entry`
// is the load dialog's; a browse into the tile area leaves the chosen name
// in it.
void browse_catalogue(Editor& e, LoadTarget load_mode, std::string& name_on_entry);

}  // namespace mox
