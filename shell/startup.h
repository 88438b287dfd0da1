#pragma once

#include <string>

namespace mox {

struct Editor;

// The whole life of the editor: start-up, the main loop, the shutdown.
// Returns the process exit status.
int run_editor(Editor& e, const std::string& command_line);

// Esc: the palette is stored, the text screen comes back with the farewell.
void shut_down(Editor& e);

}  // namespace mox
