/*
 * Takes one command line from its words to an exit status. run_moxtool wraps the output and calls
 * run, which reads the words before the command, finds the command in the table, parses the rest
 * by that command's own options and hands it a Tool. Failures travel up as exceptions and become a
 * message and a status in run_moxtool alone. The output is checked last, so a command that worked
 * still reports failure when its text did not arrive.
 */
#include "moxtool/tool.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/watched_output.h"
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
    &kDiffCommand,   &kShowCommand,    &kMergeCommand,    &kGitCommand,
};

const char* const kUsageHead =
    "Usage: moxtool [-q] [-C DIR] COMMAND [OPTIONS] ARGS\n"
    "Moves tiles and palettes between the Mox editors' working directory and\n"
    "other programs: PNG pictures, Tiled tilesets, palette files, GIFs.\n"
    "\n";

// These rows feed the help text and the message for an unknown option. read_start tests for each
// option itself, so a new row also needs a branch there.
const OptionRule kGlobalOptions[] = {
    {"-C", "DIR",
     "the working directory (default: the current one when it\n"
     "holds tiles, else $MOX_TILES or $XDG_DATA_HOME/mox-tiles)"},
    {"-q", nullptr, "no line about what a command wrote or did (also after COMMAND)"},
    {"--help", nullptr, "this text; COMMAND --help tells about a command"},
    {"--version", nullptr, "the program's version"},
};

const char* const kUsageFoot = "Exit status: 0 done, 1 the work failed, 2 a usage error.\n";

// Each command's name and arguments, and what it does in a column after them.
std::string command_list() {
  const auto called = [](const Command& c) {
    // A command with an empty synopsis is shown without a blank after its name.
    return *c.synopsis ? std::string(c.name) + " " + c.synopsis : std::string(c.name);
  };
  size_t width = 0;
  for (const Command* c : kCommands) width = std::max(width, called(*c).size());
  std::string text = "Commands:\n";
  for (const Command* c : kCommands) {
    std::string line = "  " + called(*c);
    // Two blanks before and two after the widest entry: if that is 20 characters, each summary
    // starts after 24.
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
void tell_unknown_command(std::ostream& err, const std::string& name) {
  std::vector<const char*> names;
  for (const Command* c : kCommands) names.push_back(c->name);
  std::string text = "unknown command '" + name + "'";
  if (const char* near = nearest_name(name, names)) {
    text += " (did you mean " + std::string(near) + "?)";
  }
  write_message(err, text);
  err << command_list();
}

// What the words before the command ask for.
struct Start {
  enum class Ask { Command, Help, Version } ask = Ask::Command;
  std::filesystem::path dir;
  bool quiet = false;
  size_t command = 0;  // where the command's name is in the words
  // Tells a directory given with -C from the starting value of dir; without -C, run asks
  // default_working_dir instead.
  bool dir_given = false;
};

Start read_start(std::span<const std::string> args, const std::filesystem::path& start_dir) {
  Start s{Start::Ask::Command, start_dir, false, 0};
  // k is the field itself, so where the loop stops is where the command's name is.
  size_t& k = s.command;
  // The first word without a dash ends the loop, and options after it are the command's. --help
  // and --version return at once, so words after them are not checked.
  for (; k < args.size() && args[k].starts_with("-"); ++k) {
    const std::string& a = args[k];
    if (a == "--help" || a == "-h") {
      s.ask = Start::Ask::Help;
      return s;
    }
    if (a == "--version") {
      s.ask = Start::Ask::Version;
      return s;
    }
    if (a == "-q") {
      s.quiet = true;
    } else if (a == "-C" || (a.starts_with("-C") && a.size() > 2)) {
      // "-Cmaps" carries its directory in the word; a bare "-C" leaves nothing here and takes the
      // next word, which ++k also keeps from being read as the command.
      std::string d = a.substr(2);
      if (d.empty()) {
        if (k + 1 >= args.size()) throw UsageError("option -C needs a directory");
        d = args[++k];
      }
      // Relative to start_dir, not to an earlier -C: the last one given replaces those before it.
      s.dir = std::filesystem::path(d).is_absolute() ? std::filesystem::path(d) : start_dir / d;
      s.dir_given = true;
    } else {
      throw UsageError(unknown_option(kGlobalOptions, a, a));
    }
  }
  if (k >= args.size()) throw UsageError("no command given");
  return s;
}

// The whole run; failures are thrown.
// `failure_status` is the status for a standard output found failed after.
int run(std::span<const std::string> args, const std::filesystem::path& start_dir,
        std::ostream& out, std::ostream& err, int& failure_status) {
  const Start s = read_start(args, start_dir);
  if (s.ask == Start::Ask::Help) {
    out << usage();
    return 0;
  }
  if (s.ask == Start::Ask::Version) {
    out << "moxtool " << MOX_VERSION << "\n";
    return 0;
  }
  const Command* command = find_command(args[s.command]);
  if (!command) {
    // Returned rather than thrown, so that the list of commands can follow the message.
    tell_unknown_command(err, args[s.command]);
    return 2;
  }
  const std::span<const std::string> rest = args.subspan(s.command + 1);
  // After "--" a "--help" is an ordinary argument. The search comes before the directory check and
  // the parsing, so help works without a working directory and beside wrong options.
  const auto options_end = std::find(rest.begin(), rest.end(), "--");
  if (std::find(rest.begin(), options_end, "--help") != options_end) {
    out << command->usage << options_help(command->options);
    return 0;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(s.dir, ec)) {
    throw WorkError(s.dir.string() + ": no such working directory");
  }
  const Arguments arguments = parse_arguments(rest, command->options);
  // -q counts on either side of the command's name.
  const bool quiet = s.quiet || arguments.has("-q");
  const std::filesystem::path dir =
      s.dir_given ? s.dir : default_working_dir(start_dir, err, quiet);
  Tool tool{Files(dir), start_dir, out, err, quiet};
  command->run(tool, arguments);
  // Copied out because the Tool ends with this function. It is used only if the output turns out
  // to have failed; help and version leave the caller's 1.
  failure_status = tool.failure_status;
  return tool.status;
}

}  // namespace

std::filesystem::path Tool::user_path(const std::string& p) const {
  // "-" stays as it is, since joined to start_dir it would no longer be known as the standard
  // output.
  if (p == "-") return p;
  const std::filesystem::path path(p);
  return path.is_absolute() ? path : start_dir / path;
}

std::string Tool::shown(const std::filesystem::path& p) const {
  if (p == "-") return "the standard output";
  // Works on the text of the paths, without the disk. From /a/b, /a/b/x/t.png is shown as x/t.png,
  // while /a/c.png would need ".." and is shown whole, as is a path with no relative form.
  const std::filesystem::path rel = p.lexically_relative(start_dir);
  return rel.empty() || *rel.begin() == ".." ? p.string() : rel.string();
}

void Tool::wrote(const std::string& what, bool to_standard_output) const {
  if (quiet) return;
  (to_standard_output ? err : out) << "wrote " << what << '\n';
}

std::ostream& Tool::report() const {
  // A stream without a buffer takes every line and writes none.
  static std::ostream nowhere(nullptr);
  return quiet ? nowhere : out;
}

void Tool::warn(const std::string& message) const {
  // quiet does not hold warnings back.
  write_message(err, message);
}

std::ostream& Tool::text_out(const std::optional<std::string>& picture_target) const {
  // Text makes way for a picture written to the standard output, or it would land among the
  // picture's bytes.
  return picture_target && is_standard_output(*picture_target) ? err : out;
}

int run_moxtool(std::span<const std::string> args, const std::filesystem::path& start_dir,
                std::ostream& out, std::ostream& err) {
  // Stands between the commands and the caller's buffer to remember a failed write and its cause.
  // Declared before text, which uses it, so it is destroyed after it.
  WatchedOutput watched(*out.rdbuf());
  std::ostream text(&watched);
  int status = 0;
  int failure_status = 1;
  try {
    status = run(args, start_dir, text, err, failure_status);
  } catch (...) {
    // A thrown failure sets the status by itself; the output is not checked then.
    return report_failure(err);
  }
  // What a command printed must have arrived, or a script reading it is
  // told by the status.
  text.flush();
  // A failed output replaces whatever status the command gave. A cause of 0 means no reason is
  // known, and the message goes without one.
  if (!text || watched.failed()) {
    write_message(
        err, std::string("cannot write the standard output") +
                 (watched.cause() != 0 ? std::string(": ") + std::strerror(watched.cause()) : ""));
    return failure_status;
  }
  return status;
}

}  // namespace mox::tool
