#pragma once

namespace mox {

struct Editor;

// The = key: the current colour's value typed on the prompt line, as three
// numbers 0 to 63 or as #RRGGBB. Enter applies it, Esc leaves the colour as
// it was; a value that is out of range or no colour is said, and asked for
// again. Colour cycling waits meanwhile.
void colour_value_prompt(Editor& e);

}  // namespace mox
