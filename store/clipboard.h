#pragma once

namespace mox {

struct Editor;

// Ctrl+Insert: the tile's picture is copied, into the clipboard file of the
// working directory and into the editor. A file that cannot be written
// beeps; the copy then still serves this run.
void copy_tile(Editor& e);

// Shift+Insert: the copied picture goes into the tile area, which then has
// no name until it is saved. The clipboard file is taken first, as it holds
// the newest copy of either program; with no copy at all, a beep.
void paste_tile(Editor& e);

}  // namespace mox
