#pragma once

#include <filesystem>
#include <string>

namespace mox {

// Where a file that the programs write really is: the path itself, or,
// when it is a symbolic link, the file the link points to (through any
// chain of links, a relative link taken from its own directory). A link
// the user made stays a link: writes go to what it points at. A chain
// that does not end (a loop, or more than 40 links) leads
// nowhere: FileError, as an open of it would fail.
std::filesystem::path resolve_links(const std::filesystem::path& p);

// The one rule for every file the programs write whole or in records
// (tiles, the clipboard, the catalogue, the palette library, versions,
// recovery files): resolve_links(p), but only when the path ends in a
// regular file or in nothing. A device, a FIFO, a socket or a directory
// there is never written through nor replaced: WriteError naming what it
// is ("a character device").
std::filesystem::path write_target(const std::filesystem::path& p);

// What stands at `p` when it is not a regular file ("a FIFO", "a
// directory"), following links; empty for a regular file or nothing.
std::string what_is_not_a_file(const std::filesystem::path& p);

}  // namespace mox
