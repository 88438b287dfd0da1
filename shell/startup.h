#pragma once

#include <string>

namespace mox {

struct Editor;

// The whole life of the editor: start-up, the main loop, the shutdown.
// Returns the process exit status.
int run_editor(Editor& e, const std::string& command_line);

}  // namespace mox
