#pragma once

#include <string>

namespace mox {

struct Editor;

// The tile catalogue "moxidx.dat": 10-byte records of an 8-byte space-padded
// name and a little-endian palette number.

// Start-up, on the text screen: drops entries whose tile file is gone and
// sorts the rest by name.
void rebuild_catalogue(Editor& e);
void sort_catalogue(Editor& e);
void catalogue_add(Editor& e, const std::string& name, int palette);

}  // namespace mox
