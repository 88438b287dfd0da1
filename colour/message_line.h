#pragma once

#include <string_view>

namespace mox {

struct Editor;

// A line on the prompt line that stays until a key is pressed: it says so
// (" - press a key" follows it), and the key that takes it away does
// nothing else. What the prompt line showed before comes back then. Colours
// go on cycling meanwhile, as while a name is typed.
void show_until_key(Editor& e, std::string_view line);

}  // namespace mox
