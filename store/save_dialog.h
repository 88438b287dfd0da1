#pragma once

namespace mox {

struct Editor;

// S: the current tile saved under a typed name, under the dialog's own
// recovery.
void save_dialog(Editor& e);

}  // namespace mox
