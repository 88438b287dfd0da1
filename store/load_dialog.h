#pragma once

#include <string>

#include "model/edition.h"

namespace mox {

struct Editor;

// A question asked before the load dialog; returns whether to go on to it.
using LoadQuestion = bool (*)(Editor& e);

// L and Alt+L: the optional question (asked only for the tile area), then
// the load dialog, all under the load command's own recovery: a failure in
// the question starts the command again from the question, a failure in the
// dialog starts the dialog again.
void run_load_command(Editor& e, LoadTarget load_mode, LoadQuestion question);

// The prompt, then a load by typed name or, when there is a catalogue, the
// catalogue browser.
void load_dialog(Editor& e, LoadTarget load_mode, bool catalogue_exists);

}  // namespace mox
