// Runs one editor in the current directory on the scripted backend, as a
// process of its own, for the tests that need several programs at once or a
// user other than root:
//
//   store_driver moxedit|moxsolo start         start-up and Esc
//   store_driver moxedit|moxsolo save NAME     start-up, S, NAME, Enter, Esc
//   store_driver moxedit|moxsolo step-palette  start-up, F2, +, a key, Esc
//
// Prints the text screen's lines and exits with the editor's status.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "editions/moxedit/edit_edition.h"
#include "editions/moxsolo/solo_edition.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/scripted/script.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"

namespace {

int usage() {
  std::fputs("usage: store_driver moxedit|moxsolo start | save NAME | step-palette\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string program = argv[1], action = argv[2];
  std::unique_ptr<mox::Edition> edition;
  if (program == "moxedit") edition = std::make_unique<mox::EditEdition>();
  if (program == "moxsolo") edition = std::make_unique<mox::SoloEdition>();
  mox::Script script;
  if (action == "save" && argc == 4) {
    script.press('S').type(argv[3]).press(mox::key::kEnter);
  } else if (action == "step-palette") {
    // The key after + takes away whatever line + left on the prompt line.
    script.press(mox::key::kF2).press('+').press('X');
  } else if (action != "start") {
    return usage();
  }
  if (!edition) return usage();

  auto screen = std::make_unique<mox::Screen>();
  mox::ScriptedBackend backend(script);
  mox::Files files(std::filesystem::current_path());
  auto editor = std::make_unique<mox::Editor>(*screen, backend, files, *edition);
  const int status = mox::run_editor(*editor, "");
  std::fputs(backend.text_log().c_str(), stdout);
  std::fputs("\n", stdout);
  return status;
}
