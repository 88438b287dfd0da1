#pragma once

#include <vector>

#include "model/key_row.h"

namespace mox {

class Edition;

// A program's key table, in the order its key reference lists it: the
// mouse, the edition's own rows, then the rows the programs share.
//
// A key is one row. One that both programs or one program share with the
// other's code goes into shared_key_rows() in shell/key_table.cpp; one whose
// handler lives in an edition goes into that edition's own_key_rows().
std::vector<const KeyRow*> key_table(const Edition& edition);

// The row that takes `key` (letters in upper case), or nullptr. The
// edition's own rows come first, so 8 in moxedit is always slot 8.
const KeyRow* find_key(const Edition& edition, int key);

}  // namespace mox
