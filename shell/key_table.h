#pragma once

namespace mox {

struct Editor;

// The key table: runs the command of a key (already in upper case) read in
// the main loop. Returns false for Esc.
bool dispatch_key(Editor& e, int key);

}  // namespace mox
