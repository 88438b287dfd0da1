#include "colour/blend.h"

#include "shell/editor.h"

namespace mox {

void blend_colours(Editor&) {}

}  // namespace mox
