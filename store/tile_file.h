#pragma once

#include <string>

namespace mox {

struct Editor;

// The editor's tile files: NAME.mox in the working directory, read into and
// written from WorkTile (formats/tile_file.h has the layout).

// WorkTile's pixels into the tile file of `name`, replacing an old file
// only once the new one is complete; the old one is kept as a version.
// Returns whether there was an old one.
bool write_tile_file(Editor& e, const std::string& name);

// WorkTile's picture is what the current slot last loaded or saved: the
// slot holds no unsaved work while it shows that picture.
void note_stored_picture(Editor& e);

// The tile file of `name` into WorkTile. Throws ToldFileError when the name
// stands for no file ("STONE not found"), the file cannot be opened ("...
// cannot be read"), or it ends early, announces more data than WorkTile
// holds, or leaves WorkTile with a block that is not 40 by 40 ("STONE.mox
// is damaged"). A shorter length word leaves the rest of WorkTile as it was.
void read_tile_file(Editor& e, const std::string& name);

// Reads the tile file into WorkTile and, only once it is read whole, runs
// `clear_first` on the tile area and puts the tile there; the program's
// copies of the tile then follow. A file that cannot be read leaves the
// tile area as it was.
void put_tile_file_into_tile_area(Editor& e, const std::string& name, void (*clear_first)(Editor&));

}  // namespace mox
