/*
 * Runs a test step in a forked child that gives up root first, so the test process keeps its own
 * rights. The child sends its text back through a pipe; the parent reads to the end, then waits
 * for the child and checks how it ended.
 */
#include "tests/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace mox::test {

unsigned unprivileged_uid() {
  return ::geteuid() == 0 ? kUnprivilegedId : ::geteuid();
}

std::string run_unprivileged(const std::function<std::string()>& step) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::string("skip: no pipe: ") + std::strerror(errno);
  // Output still buffered would be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return std::string("skip: cannot fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string result;
    // Groups and gid go before the uid, since without root they could no longer be changed.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 ||
                             ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                             ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0)) {
      result = std::string("skip: cannot become an ordinary user: ") + std::strerror(errno);
    } else {
      result = step();
    }
    (void)!::write(pipe_fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the step ended abnormally";
  return result;
}

}  // namespace mox::test
