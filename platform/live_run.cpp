#include "platform/live_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace mox {

namespace {

// The kernel keeps the first 15 bytes of a process's name.
constexpr size_t kNameBytes = 15;

}  // namespace

bool run_is_live(int pid, const std::string& program) {
  if (pid <= 0 || pid == ::getpid()) return false;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  // A number used again by another program after a reboot is no editor.
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!std::getline(comm, name)) return false;
  return name == program.substr(0, kNameBytes);
}

}  // namespace mox
