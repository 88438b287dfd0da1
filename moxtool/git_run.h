#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mox::tool {

// git as installed, run in `dir` without a shell: its exit status (-1 when
// it could not be started) and what it printed on its standard output and
// error, kept apart so that moxtool says a failure in its own one line.
struct GitRun {
  int status = -1;
  std::string out;
  std::string err;
};
GitRun run_git(const std::filesystem::path& dir, const std::vector<std::string>& args);

// This program's own full path, for the drivers git is to run.
std::filesystem::path own_program();

// The text as one word for a POSIX shell: in single quotes, each quote
// written as '\''.
std::string shell_word(const std::string& text);

}  // namespace mox::tool
