#pragma once

#include <functional>

#include "moxtool/tool.h"

namespace mox::tool {

// For the commands whose exit status tells an outcome, as diff(1)'s does
// (0 the same, 1 different), and git's drivers (0 merged, 1 a conflict):
// the outcome of `work` becomes the status, and a failure is status 2 with
// its one-line message, so that no failure reads as an outcome.
void run_for_outcome(Tool& tool, const std::function<int()>& work);

}  // namespace mox::tool
