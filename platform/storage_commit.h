#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace mox {

// Called after every completed change to a file of `dir` (a write, a
// rename, a removal): where the storage keeps such changes only after a step
// of its own, that step is taken here, and a failure (the storage is full)
// throws FileError as a failed write of `name`. A local file system keeps
// them as they are made.
void commit_to_storage(const std::filesystem::path& dir, const std::string& name);

// The same for a change that may reach the storage later: the step is
// taken within `delay`, without waiting for it, and a failure then is left
// to the next completed write to report.
void commit_to_storage_soon(const std::filesystem::path& dir, std::chrono::milliseconds delay);

}  // namespace mox
