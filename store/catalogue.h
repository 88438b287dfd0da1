#pragma once

namespace mox {

struct Editor;

// Start-up, on the text screen: drops the catalogue's entries whose tile
// file is gone, showing each verdict, and sorts the rest by name. Nothing
// that fails here stops the start-up, and the catalogue is replaced only by
// a complete new one. (formats/catalogue.h has the records.)
void rebuild_catalogue(Editor& e);

// The start-up's upkeep of the working directory: the rebuild above, and
// what killed programs left half written removed
// (remove_abandoned_replacements), from one listing of the directory when
// there is a catalogue to rebuild.
void tidy_working_directory(Editor& e);

}  // namespace mox
