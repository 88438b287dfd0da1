// Runs one editor in the current directory on the scripted backend, as a
// process of its own, for the tests that need several programs at once or a
// user other than root:
//
//   store_driver moxedit|moxsolo start         start-up and Esc
//   store_driver moxedit|moxsolo save NAME     start-up, S, NAME, Enter, Esc
//   store_driver moxedit|moxsolo step-palette  start-up, F2, +, a key, Esc
//   store_driver moxedit|moxsolo paint         start-up, a click on the grid, Esc
//   store_driver moxedit|moxsolo copy          start-up, a click, Ctrl+Insert, Esc
//   store_driver moxedit|moxsolo recover       start-up, Y to the first question, Esc
//
// Every action ends with a few keys that take away a message and a last
// Esc, so that a failure said on the prompt line ends the run too.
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
  std::fputs(
      "usage: store_driver moxedit|moxsolo start | save NAME | step-palette | paint | copy | "
      "recover\n",
      stderr);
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
  } else if (action == "paint" || action == "copy") {
    script.click(55, 75);
    if (action == "copy") script.press(mox::key::kCtrlInsert);
  } else if (action == "recover") {
    script.press('Y');
  } else if (action != "start") {
    return usage();
  }
  if (!edition) return usage();

  auto screen = std::make_unique<mox::Screen>();
  mox::ScriptedBackend backend(script);
  mox::Files files(std::filesystem::current_path());
  auto editor = std::make_unique<mox::Editor>(*screen, backend, files, *edition);
  const int status = mox::run_editor(*editor, "");
  // Whole: a name field of zeros is written as it is stored.
  const std::string log = backend.text_log();
  std::fwrite(log.data(), 1, log.size(), stdout);
  std::fputs("\n", stdout);
  return status;
}
