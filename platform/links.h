#pragma once

#include <filesystem>

namespace mox {

// Where a file that the programs write really is: the path itself, or,
// when it is a symbolic link, the file the link points to (through any
// chain of links, a relative link taken from its own directory). A link
// the user made stays a link: writes go to what it points at. A chain
// that does not end (a loop, or more than 40 links) leads
// nowhere: FileError, as an open of it would fail.
std::filesystem::path resolve_links(const std::filesystem::path& p);

}  // namespace mox
