#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "moxtool/library_files.h"
#include "moxtool/tool.h"

namespace mox::tool {

// A file of the library named on the command line: a tile name (GRASS, the
// tile in the working directory) or a path (a .mox file, a palettes.dat,
// a moxidx.dat, git's temporary copies of them).
struct LibraryOperand {
  std::filesystem::path path;
  std::string shown;  // for messages
  std::string name;   // the tile name, or the file's stem for a path
  LibraryKind kind = LibraryKind::Tile;
};

// `as` is the kind given with --as, for a path whose name does not tell;
// a UsageError when neither tells.
LibraryOperand library_operand(const Tool& tool, const std::string& word,
                               std::optional<LibraryKind> as);

// The kind a word tells by itself: a tile for a tile name, else what its
// file name says, if anything.
std::optional<LibraryKind> kind_told(const std::string& word);

// --as KIND.
std::optional<LibraryKind> kind_option(const std::optional<std::string>& value);

}  // namespace mox::tool
