/*
 * Answers the options that only print something, or else sets up files, screen and editor and
 * hands control to run_editor. The exit status of either way goes back to the caller.
 */
#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/editor.h"
#include "shell/command_line.h"
#include "shell/key_reference.h"
#include "shell/startup.h"

namespace mox {

std::optional<int> handle_info_options(int argc, char** argv, const ProgramInfo& info,
                                       const Edition& edition) {
  // The first option found wins, wherever it stands: "5 --version --help" prints the version only.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      const std::string keys = key_reference_text(edition);
      std::fputs(usage_text(info.name, info.summary, keys).c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs(version_text(info.name).c_str(), stdout);
      return 0;
    }
  }
  return std::nullopt;
}

int run_program(int argc, char** argv, Backend& backend, Edition& edition) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::error_code ec;
  // With an error code the call does not throw; on failure the path is empty.
  Files files(std::filesystem::current_path(ec));
  auto screen = std::make_unique<Screen>();
  auto editor = std::make_unique<Editor>(*screen, backend, files, edition);
  // For the benchmark's side-by-side figure: no recovery file while the
  // editor runs, only on the way out.
  if (const char* autosave = std::getenv("MOX_AUTOSAVE");
      autosave && std::string(autosave) == "0") {
    // A negative delay makes note_unsaved_work return at once; keep_unsaved_work does not look at
    // it and still writes.
    editor->recovery.delay_ms = -1;
  }
  return run_editor(*editor, command_line_text(arguments));
}

}  // namespace mox
