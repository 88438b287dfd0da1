/*
 * Brings a tile directory's two git files and the repository's local configuration up to what the
 * mox drivers need, or with --check only lists what they lack. run_git_command checks the words
 * and hands over to set_up, which does the files first and the settings after. Each line or
 * setting is compared before it is written, so a second run finds nothing to do. An exception ends
 * the run with the earlier steps left in place, and the next run picks up from there.
 */
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/git_run.h"
#include "moxtool/git_setup.h"
#include "platform/file_error.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--check", nullptr, "only say what is missing (exit status 1 when anything is)"},
};

// A file that does not exist reads as empty text: all its lines then count as missing, and writing
// them creates it.
std::string text_of(const Files& files, const std::string& name) {
  if (!std::filesystem::exists(files.path(name))) return "";
  const std::vector<uint8_t> bytes = files.read_whole(name);
  return std::string(bytes.begin(), bytes.end());
}

struct FileLines {
  const char* name;
  std::vector<std::string> (*missing)(const std::string&);
};
const FileLines kFiles[] = {{".gitattributes", missing_attributes},
                            {".gitignore", missing_ignores}};

void require_work_tree(const Files& files) {
  const GitRun r = run_git(files.dir(), {"rev-parse", "--is-inside-work-tree"});
  if (r.status < 0) throw WorkError("git: cannot be started (is it installed?)");
  // The output is compared as well as the status, because inside the .git directory git prints
  // "false" and still exits with 0.
  if (r.status != 0 || r.out != "true\n") {
    throw WorkError(files.dir().string() + ": not in a git work tree");
  }
}

// An unset key reads as "", which differs from each value set_up wants. Only the one newline git
// prints after the value is taken off.
std::string configured(const Files& files, const std::string& key) {
  GitRun r = run_git(files.dir(), {"config", "--local", "--get", key});
  if (r.status != 0) return "";
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

// The missing lines of both files and the settings to make, said or made.
int set_up(Tool& tool, bool check_only) {
  require_work_tree(tool.files);
  // Counts lines and settings together: with neither file present and no driver configured it
  // reaches 3 + 4 + 3 = 10.
  int missing = 0;
  for (const FileLines& f : kFiles) {
    const std::string text = text_of(tool.files, f.name);
    const std::vector<std::string> lines = f.missing(text);
    if (lines.empty()) continue;
    missing += static_cast<int>(lines.size());
    if (check_only) {
      for (const std::string& l : lines) tool.out << f.name << ": no '" << l << "'\n";
      continue;
    }
    const std::string completed = with_lines(text, lines);
    try {
      tool.files.write_whole(
          f.name, std::span(reinterpret_cast<const uint8_t*>(completed.data()), completed.size()));
    } catch (const FileError& e) {
      throw WorkError(e.what());
    }
    tool.report() << f.name << ": " << lines.size() << (lines.size() == 1 ? " line" : " lines")
                  << " added\n";
  }
  for (const GitSetting& s : driver_settings(own_program().string())) {
    if (configured(tool.files, s.key) == s.value) continue;
    ++missing;
    if (check_only) {
      tool.out << ".git/config: " << s.key << " is not " << s.value << '\n';
      continue;
    }
    const GitRun set = run_git(tool.files.dir(), {"config", "--local", s.key, s.value});
    if (set.status != 0) {
      // Only the first line, to keep the message to one line; without a newline find gives npos
      // and substr takes it all.
      const std::string said = set.err.substr(0, set.err.find('\n'));
      throw WorkError("git config --local " + s.key + ": " + (said.empty() ? "failed" : said));
    }
    tool.report() << ".git/config: " << s.key << " set\n";
  }
  if (missing == 0) tool.report() << "set up for git already\n";
  // Status 1 is for --check alone; a run that added what was missing ends with 0.
  return check_only && missing > 0 ? 1 : 0;
}

void run_git_command(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1 || a.words[0] != "setup") throw UsageError("git takes: setup [--check]");
  tool.status = set_up(tool, a.has("--check"));
}

}  // namespace

const Command kGitCommand = {
    "git",
    "setup [--check]",
    "git's diff and merge drivers set up for the library",
    "Usage: moxtool git setup [--check]\n"
    "In a git work tree holding the tile directory (-C DIR or the current\n"
    "one): writes or completes the directory's .gitattributes (*.mox,\n"
    "moxidx.dat and palettes.dat with moxtool's diff and merge drivers), its\n"
    ".gitignore (.mox-versions/, .mox-recovery/, .moxidx.lock, .moxclip), and\n"
    "the drivers in the repository's own configuration, naming this moxtool\n"
    "by its full path. Run again it changes nothing; --check says what is\n"
    "missing.\n",
    kOptions,
    run_git_command};

}  // namespace mox::tool
