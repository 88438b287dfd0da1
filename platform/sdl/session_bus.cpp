#include "platform/sdl/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mox::sdl {

namespace {

// libdbus finds a user's bus at $XDG_RUNTIME_DIR/bus without being told,
// when it is a socket of the user's own.
bool user_bus_at_usual_place() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status;
  return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
         status.st_uid == ::getuid();
}

}  // namespace

void keep_session_bus_from_autolaunching() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (user_bus_at_usual_place()) return;
  // An address of no known kind: connecting fails at once, with no program
  // started and nothing written.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace mox::sdl
