#pragma once

#include <string>
#include <vector>

#include "model/edition.h"

namespace mox {

struct Editor;

// Every key and mouse action of a program, in the order the reference
// lists them: the same lines on the screen (H or ?), in --help and in the
// README.
std::vector<KeyHelp> key_reference(const EditionKeys& own);
// The lines as --help prints them, after a heading.
std::string key_reference_text(const EditionKeys& own);

// Shows the reference over the whole screen until a key or a click, then
// puts back every pixel as it was, the pointer included. Colour cycling
// waits meanwhile, and the key or click that closes it does nothing else.
void show_key_reference(Editor& e);

}  // namespace mox
