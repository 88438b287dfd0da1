#pragma once

#include <filesystem>
#include <string>

namespace mox {

// Called after every completed change to a file of `dir` (a write, a
// rename, a removal): where the storage keeps such changes only after a step
// of its own, that step is taken here, and a failure (the storage is full)
// throws FileError as a failed write of `name`. A local file system keeps
// them as they are made.
void commit_to_storage(const std::filesystem::path& dir, const std::string& name);

}  // namespace mox
