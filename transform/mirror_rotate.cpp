#include "transform/mirror_rotate.h"

#include "shell/editor.h"

namespace mox {

void mirror_tile(Editor&) {}
void rotate_tile(Editor&) {}

}  // namespace mox
