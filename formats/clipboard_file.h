#pragma once

#include <optional>

#include "formats/tile_file.h"
#include "platform/files.h"
#include "tile/tile.h"

namespace mox {

// The clipboard file of a working directory: the tile last copied with
// Ctrl+Insert by either editor, so that a tile passes between runs and
// between the two programs. It holds the tile as a tile file does (1611
// bytes), under a hidden name that no tile name can take.
inline constexpr const char* kClipboardFile = ".moxclip";

// Replaces the clipboard file once the new one is complete. Throws
// FileError when that fails.
void write_clipboard(const Files& files, const Tile& tile);

// The tile in the clipboard file; empty when there is none, or the file
// cannot be read or holds no 40 by 40 tile.
std::optional<Tile> read_clipboard(const Files& files);

}  // namespace mox
