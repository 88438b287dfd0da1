#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/files.h"
#include "tile/tile.h"

namespace mox {

// A tile file is a block file holding one tile's block: the mark 0xFD, two
// address words (written as zeros, read by nobody), the data length as a
// little-endian word (1604), then the block: 1611 bytes in all.
constexpr size_t kBlockFileHeaderBytes = 7;
constexpr size_t kTileFileBytes = kBlockFileHeaderBytes + kTileBlockBytes;
// A tile file's bytes, as written.
using TileFileBytes = std::array<uint8_t, kTileFileBytes>;

inline constexpr const char* kTileExtension = ".mox";

// What reading a tile file found.
enum class TileDecode {
  Ok,         // the block holds a 40 by 40 tile
  Missing,    // there is no file to read (read_tile only)
  TooShort,   // the file ends inside its header or its data
  Oversized,  // the length word announces more than a tile buffer holds
  NotATile,   // the block's header words are not 39 and 39
};

// "ok", "missing", "damaged: too short", ...: the words of moxtool's
// listing and messages.
std::string describe(TileDecode result);

// The file's bytes for a tile.
TileFileBytes encode_tile(const Tile& tile);

// The file's data into `block`, as many bytes as its length word says. A
// shorter length word leaves the rest of `block` as it was, and the check
// of the header words is made on `block` afterwards. Bytes past the data
// are ignored. On TooShort and Oversized `block` is left alone.
TileDecode decode_tile(std::span<const uint8_t> bytes, TileImage& block);

// A tile file's bytes read on their own: decode_tile into a fresh block,
// and TooShort when the length word is shorter than a whole tile's, as such
// a file holds only part of a tile. `pixels` is set only on Ok.
TileDecode decode_whole_tile(std::span<const uint8_t> bytes, Tile& pixels);

// The characters a tile name may hold: capital letters, digits, and the
// codes 32 to 45 (space to '-'). Neither '.' nor '/' is among them, so a
// name never reaches another directory or carries a second extension.
constexpr bool is_tile_name_character(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c >= ' ' && c <= '-');
}

// The file name for a tile name: the name without its trailing blanks and
// ".mox", or an empty text when the name cannot stand for a file in the
// working directory (only blanks, or holding a '/' or a zero byte).
std::string tile_file_name(const std::string& name);

// The file that a tile name stands for in the working directory: its file
// name when a file of that name exists, else the first file in byte order
// whose name equals it ignoring case (a tile copied from a system that does
// not tell case apart arrives as STONE.MOX), else the file name itself.
// Empty as with tile_file_name. Loads, saves and the catalogue's upkeep all
// go by it, so a save of STONE writes the STONE.MOX that is there.
std::string find_tile_file(const Files& files, const std::string& name);

// A tile read on its own, by its name.
struct TileRead {
  TileDecode state = TileDecode::Missing;
  std::string file;  // the tile file's name in the working directory
  Tile pixels;       // the tile, when state is Ok
};

// The tile a name stands for (find_tile_file). Missing when there is no
// such file or it does not open for reading; a length word shorter than a
// whole tile's is TooShort, as such a file holds only part of a tile.
TileRead read_tile(const Files& files, const std::string& name);

// The tile file `file` (a file name, not a tile name) over `block`, as
// decode_tile: the editors' load, which lets a short file's data replace
// only the start of the tile before. Throws FileError when the file cannot
// be opened or read; reads no more of it than a tile file can hold.
TileDecode read_tile_over(const Files& files, const std::string& file, TileImage& block);

// Writes the tile file `file`, replacing an old one only once the new one
// is complete; the old one is kept as a version first. Throws FileError
// when that fails. A batch of many tiles passes TotalBound::Later and calls
// bound_versions at its end. Returns whether an old tile was kept.
bool write_tile(const Files& files, const std::string& file, const Tile& tile,
                TotalBound total = TotalBound::Check);

}  // namespace mox
