#pragma once

#include <functional>
#include <string>

namespace mox::test {

// The uid and gid that steps needing an ordinary user run as when the tests
// run as root (the usual "nobody").
constexpr unsigned kUnprivilegedId = 65534;

// Runs the step in a child process as an ordinary user: as the test's own
// user when that is not root, else as kUnprivilegedId with no groups. The
// step returns an empty text when all went as expected, else what went
// wrong. Returns that text, or "skip: ..." when no ordinary user can be had.
std::string run_unprivileged(const std::function<std::string()>& step);

// The uid that run_unprivileged runs its steps as.
unsigned unprivileged_uid();

}  // namespace mox::test
