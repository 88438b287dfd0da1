#pragma once

#include <memory>
#include <optional>

#include "model/edition.h"
#include "platform/backend.h"

namespace mox {

struct ProgramInfo {
  const char* name;
  const char* summary;
};

// --help and --version: what to print and the exit status, or nothing when
// the arguments are for the editor.
std::optional<int> handle_info_options(int argc, char** argv, const ProgramInfo& info,
                                       const Edition& edition);

// Runs the editor in the current working directory.
int run_program(int argc, char** argv, Backend& backend, Edition& edition);

}  // namespace mox
