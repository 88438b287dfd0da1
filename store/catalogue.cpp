#include "store/catalogue.h"

#include "shell/editor.h"

namespace mox {

void rebuild_catalogue(Editor&) {}
void sort_catalogue(Editor&) {}
void catalogue_add(Editor&, const std::string&, int) {}

}  // namespace mox
