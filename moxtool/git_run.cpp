#include "moxtool/git_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "moxtool/errors.h"

namespace mox::tool {

namespace {

void read_all(int fd, std::string& into) {
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    into.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
}

}  // namespace

GitRun run_git(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> words = {"git", "-C", dir.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  int err_fds[2];
  if (::pipe2(err_fds, O_CLOEXEC) != 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return {};
  }
  // fork and exec rather than posix_spawn: the browser's build of moxtool
  // has neither at run time, but links only these.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    if (none < 0 || ::dup2(none, STDIN_FILENO) < 0 || ::dup2(pipe_fds[1], STDOUT_FILENO) < 0 ||
        ::dup2(err_fds[1], STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    ::close(none);
    ::execvp("git", argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  ::close(err_fds[1]);
  GitRun run;
  if (pid < 0) {
    ::close(pipe_fds[0]);
    ::close(err_fds[0]);
    return run;
  }
  // The standard output first, then the error: the commands run here say
  // far less on their error than a pipe holds, so git never waits on it.
  read_all(pipe_fds[0], run.out);
  read_all(err_fds[0], run.err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  // exec failed: no git on the path.
  if (run.status == 127 && run.out.empty()) run.status = -1;
  return run;
}

std::filesystem::path own_program() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw WorkError("cannot tell where this moxtool is: " + ec.message());
  return p;
}

std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace mox::tool
