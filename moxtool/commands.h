#pragma once

#include <span>
#include <string>

#include "moxtool/tool.h"

namespace mox::tool {

// Each command takes the arguments after its name and throws WorkError or
// UsageError when it fails.
struct Command {
  const char* name;
  const char* help;
  void (*run)(Tool& tool, std::span<const std::string> args);
};

void run_list(Tool& tool, std::span<const std::string> args);
void run_export(Tool& tool, std::span<const std::string> args);
void run_sheet(Tool& tool, std::span<const std::string> args);
void run_import(Tool& tool, std::span<const std::string> args);
void run_unsheet(Tool& tool, std::span<const std::string> args);
void run_palette(Tool& tool, std::span<const std::string> args);
void run_animate(Tool& tool, std::span<const std::string> args);
void run_seams(Tool& tool, std::span<const std::string> args);

extern const char* const kListHelp;
extern const char* const kExportHelp;
extern const char* const kSheetHelp;
extern const char* const kImportHelp;
extern const char* const kUnsheetHelp;
extern const char* const kPaletteHelp;
extern const char* const kAnimateHelp;
extern const char* const kSeamsHelp;

}  // namespace mox::tool
