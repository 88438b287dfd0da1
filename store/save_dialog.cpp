#include "store/save_dialog.h"

#include "shell/editor.h"

namespace mox {

void save_dialog(Editor&) {}

}  // namespace mox
