#include "platform/host.h"

namespace mox {

// The kernel keeps what was written and renamed; nothing further to do.
void commit_to_storage(const std::filesystem::path&, const std::string&) {}

void commit_to_storage_soon(const std::filesystem::path&, std::chrono::milliseconds) {}

}  // namespace mox
