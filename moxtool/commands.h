#pragma once

#include <span>

#include "moxtool/command_line.h"
#include "moxtool/tool.h"

namespace mox::tool {

// One command of moxtool: a row of the table in tool.cpp. Its options are
// taken out of the arguments by its OptionRule table before it runs, and
// `moxtool NAME --help` is its usage text followed by those options' help.
// It throws WorkError or UsageError when it fails.
struct Command {
  const char* name;
  const char* synopsis;  // its arguments, as the list of commands shows them
  const char* summary;   // its line in the list of commands
  const char* usage;     // the usage lines and what it does, for its --help
  std::span<const OptionRule> options;
  void (*run)(Tool& tool, const Arguments& args);
};

// Each defined in its own NAME_command.cpp.
extern const Command kListCommand;
extern const Command kAddCommand;
extern const Command kExportCommand;
extern const Command kSheetCommand;
extern const Command kImportCommand;
extern const Command kUnsheetCommand;
extern const Command kPaletteCommand;
extern const Command kAnimateCommand;
extern const Command kSeamsCommand;
extern const Command kTerrainCommand;
extern const Command kVersionsCommand;
extern const Command kRecoverCommand;
extern const Command kDiffCommand;
extern const Command kShowCommand;
extern const Command kMergeCommand;
extern const Command kGitCommand;

}  // namespace mox::tool
