#include "moxtool/tool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/working_dir.h"

namespace mox::tool {

namespace {

// The commands, in the order the list of commands shows them. A new
// command is a NAME_command.cpp defining its Command, declared in
// commands.h, and a row here.
const Command* const kCommands[] = {
    &kListCommand,   &kAddCommand,     &kExportCommand,   &kSheetCommand,
    &kImportCommand, &kUnsheetCommand, &kPaletteCommand,  &kAnimateCommand,
    &kSeamsCommand,  &kTerrainCommand, &kVersionsCommand, &kRecoverCommand,
};

const char* const kUsageHead =
    "Usage: moxtool [-C DIR] COMMAND [OPTIONS] ARGS\n"
    "Moves tiles and palettes between the Mox editors' working directory and\n"
    "other programs: PNG pictures, Tiled tilesets, palette files, GIFs.\n"
    "\n";

const OptionRule kGlobalOptions[] = {
    {"-C", "DIR",
     "the working directory (default: the current one when it holds tiles, else $MOX_TILES "
     "or $XDG_DATA_HOME/mox-tiles)"},
    {"-q", nullptr, "no line about what a command wrote (also after COMMAND)"},
    {"--help", nullptr, "this text; COMMAND --help tells about a command"},
    {"--version", nullptr, "the program's version"},
};

const char* const kUsageFoot = "Exit status: 0 done, 1 the work failed, 2 a usage error.\n";

// Each command's name and arguments, and what it does in a column after them.
std::string command_list() {
  const auto called = [](const Command& c) {
    return *c.synopsis ? std::string(c.name) + " " + c.synopsis : std::string(c.name);
  };
  size_t width = 0;
  for (const Command* c : kCommands) width = std::max(width, called(*c).size());
  std::string text = "Commands:\n";
  for (const Command* c : kCommands) {
    std::string line = "  " + called(*c);
    line.resize(2 + width + 2, ' ');
    text += line + c->summary + "\n";
  }
  return text;
}

std::string usage() {
  return kUsageHead + command_list() + "\nOptions:\n" + options_help(kGlobalOptions) + "\n" +
         kUsageFoot;
}

const Command* find_command(const std::string& name) {
  for (const Command* c : kCommands) {
    if (name == c->name) return c;
  }
  return nullptr;
}

// The message for a name that is no command, with the nearest one and the
// list of them all.
std::string unknown_command(const std::string& name) {
  std::vector<const char*> names;
  for (const Command* c : kCommands) names.push_back(c->name);
  std::string text = "moxtool: unknown command '" + name + "'";
  if (const char* near = nearest_name(name, names)) {
    text += " (did you mean " + std::string(near) + "?)";
  }
  return text + "\n" + command_list();
}

}  // namespace

std::filesystem::path Tool::user_path(const std::string& p) const {
  if (p == "-") return p;
  const std::filesystem::path path(p);
  return path.is_absolute() ? path : start_dir / path;
}

std::string Tool::shown(const std::filesystem::path& p) const {
  if (p == "-") return "the standard output";
  const std::filesystem::path rel = p.lexically_relative(start_dir);
  return rel.empty() || *rel.begin() == ".." ? p.string() : rel.string();
}

void Tool::wrote(const std::string& what, bool to_standard_output) const {
  if (quiet) return;
  (to_standard_output ? err : out) << "wrote " << what << '\n';
}

int run_moxtool(std::span<const std::string> args, const std::filesystem::path& start_dir,
                std::ostream& out, std::ostream& err) {
  std::filesystem::path dir = start_dir;
  bool dir_given = false;
  bool quiet = false;
  size_t k = 0;
  try {
    while (k < args.size() && args[k].starts_with("-")) {
      const std::string& a = args[k];
      if (a == "--help" || a == "-h") {
        out << usage();
        return 0;
      }
      if (a == "--version") {
        out << "moxtool " << MOX_VERSION << "\n";
        return 0;
      }
      if (a == "-q") {
        quiet = true;
        ++k;
        continue;
      }
      if (a == "-C" || (a.starts_with("-C") && a.size() > 2)) {
        std::string d = a.size() > 2 ? a.substr(2) : "";
        if (d.empty()) {
          if (k + 1 >= args.size()) throw UsageError("option -C needs a directory");
          d = args[++k];
        }
        dir = std::filesystem::path(d).is_absolute() ? std::filesystem::path(d) : start_dir / d;
        dir_given = true;
        ++k;
        continue;
      }
      throw UsageError("unknown option " + a);
    }
    if (k >= args.size()) throw UsageError("no command given");
    const Command* command = find_command(args[k]);
    if (!command) {
      err << unknown_command(args[k]);
      return 2;
    }
    const std::span<const std::string> rest = args.subspan(k + 1);
    const auto options_end = std::find(rest.begin(), rest.end(), "--");
    if (std::find(rest.begin(), options_end, "--help") != options_end) {
      out << command->usage << options_help(command->options);
      return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      throw WorkError(dir.string() + ": no such working directory");
    }
    const Arguments arguments = parse_arguments(rest, command->options);
    if (!dir_given) dir = default_working_dir(start_dir, err, quiet || arguments.has("-q"));
    Tool tool{Files(dir), start_dir, out, err, quiet || arguments.has("-q")};
    command->run(tool, arguments);
    return 0;
  } catch (const UsageError& e) {
    err << "moxtool: " << e.what() << "\n"
        << "Try 'moxtool --help' or 'moxtool COMMAND --help'.\n";
    return 2;
  } catch (const WorkError& e) {
    err << "moxtool: " << e.what() << "\n";
    return 1;
  } catch (const FileError& e) {
    err << "moxtool: " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "moxtool: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    // A file system query that failed in a way no check above foresaw.
    err << "moxtool: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace mox::tool
