#include "store/load_dialog.h"

#include "shell/editor.h"

namespace mox {

void run_load_command(Editor&, LoadQuestion) {}

}  // namespace mox
