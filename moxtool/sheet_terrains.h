#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "formats/tsx_sets.h"
#include "moxtool/tool.h"

namespace mox::tool {

// The terrain sets that `terrain` made (each NAME.terrain in the working
// directory) as Tiled's wang sets, with those of their tiles that the sheet
// holds; `ids` gives each tile's id in the sheet by its name. A set none of
// whose tiles is in the sheet is left out; so is a list that cannot be read,
// with a warning.
std::vector<WangSet> sheet_wang_sets(const Tool& tool,
                                     const std::unordered_map<std::string, int>& ids);

}  // namespace mox::tool
