/*
 * Runs moxedit: an information option is answered with its own exit status before the SDL backend
 * is made, otherwise run_program's result is returned.
 */
#include "editions/moxedit/edit_edition.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const mox::ProgramInfo info{
      "moxedit", "Edit seamless 40x40 colour tiles in nine working slots; import them from GIF."};
  mox::EditEdition edition;
  if (auto status = mox::handle_info_options(argc, argv, info, edition)) return *status;
  auto backend = mox::make_sdl_backend();
  return mox::run_program(argc, argv, *backend, edition);
}
