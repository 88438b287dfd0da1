#pragma once

#include <filesystem>
#include <ostream>

namespace mox::tool {

// The directory moxtool works on without -C: the current one when it is a
// tile directory (a palette library or a catalogue there); else the user's
// tile directory, as the desktop entries' mox-launch has it: $MOX_TILES,
// else $XDG_DATA_HOME/mox-tiles (~/.local/share/mox-tiles), when it is
// there; else the current one. Another directory than the current one is
// named on `err` ("moxtool: working on ..."), unless `quiet`.
std::filesystem::path default_working_dir(const std::filesystem::path& start_dir, std::ostream& err,
                                          bool quiet);

}  // namespace mox::tool
