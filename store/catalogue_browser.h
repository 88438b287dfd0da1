#pragma once

#include <string>

namespace mox {

struct Editor;
class RecordFile;

// The load dialog's browser: Up and Down step through the catalogue from
// BrowsePosition, which stays where a browse stops, so the next browse goes
// on from there. With LoadMode 0 each tile shown goes into the tile area
// with its catalogue palette; with LoadMode 1 it is only previewed.

// The browser loop, on the catalogue opened for its length. `name_on_entry`
// is the load dialog's; LoadMode 0 leaves the chosen name in it.
void browse_catalogue(Editor& e, std::string& name_on_entry);
void browse_next(Editor& e, RecordFile& catalogue, const std::string& name_on_entry);
void browse_previous(Editor& e, RecordFile& catalogue, const std::string& name_on_entry);
// CurrentFileName's tile shown as the mode says; `palette` is the record's.
void show_browsed_tile(Editor& e, int palette, const std::string& name_on_entry);

}  // namespace mox
