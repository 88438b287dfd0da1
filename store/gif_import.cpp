/*
 * Both functions do nothing; the question answers false without asking.
 */
#include "store/gif_import.h"

#include "shell/editor.h"

namespace mox {

bool gif_question(Editor&) { return false; }
void gif_import(Editor&) {}

}  // namespace mox
