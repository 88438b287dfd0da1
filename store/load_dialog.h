#pragma once

namespace mox {

struct Editor;

// A question asked before the load dialog; returns whether to go on to it.
using LoadQuestion = bool (*)(Editor& e);

// L and Alt+L: the optional question, then the load dialog, all under the
// load command's own recovery.
void run_load_command(Editor& e, LoadQuestion question);

}  // namespace mox
