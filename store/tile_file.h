#pragma once

#include <string>

namespace mox {

struct Editor;

// Tile files: NAME.mox in the working directory, 1611 bytes: a block-file
// header (the mark 0xFD, two address words, the length word 1604) and then
// the tile's block, 39 and 39 as words and the 1600 pixels.

// The file of a tile name without its trailing blanks, or an empty text
// when the name cannot stand for a file in the working directory (only
// blanks, or holding a '/' or a zero byte, which only a damaged catalogue
// can give).
std::string tile_file_name(const Editor& e, const std::string& name);

// WorkTile's block into the tile file, replacing an old file only once the
// new one is complete.
void write_tile_file(Editor& e, const std::string& name);

// The tile file's data into WorkTile. Throws FileError when the file cannot
// be opened, ends early, announces more data than WorkTile holds, or leaves
// WorkTile with a block that is not 40 by 40. A shorter length word leaves
// the rest of WorkTile as it was.
void read_tile_file(Editor& e, const std::string& name);

// Reads the tile file into WorkTile and, only once it is read whole, runs
// `clear_first` on the tile area and puts the tile there; the program's
// copies of the tile then follow. A file that cannot be read leaves the
// tile area as it was.
void put_tile_file_into_tile_area(Editor& e, const std::string& name, void (*clear_first)(Editor&));

}  // namespace mox
