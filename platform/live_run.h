#pragma once

#include <string>

namespace mox {

// Whether process `pid` is a run of `program` that is still going: it
// exists and bears the program's name. This process itself never counts
// (an earlier run that had the same number is over), nor does any process
// where the system shows no other processes' names (the browser).
bool run_is_live(int pid, const std::string& program);

}  // namespace mox
