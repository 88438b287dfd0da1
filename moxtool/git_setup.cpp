/*
 * Works out which attribute and ignore lines a text lacks, and builds the settings that tie the
 * driver name to this program. All of it works on strings: the caller reads the files, passes
 * their text in, and writes what with_lines returns. The driver name in the attribute lines and in
 * the setting keys comes from the same constant, since git joins the two by that name.
 */
#include "moxtool/git_setup.h"

#include <algorithm>
#include <sstream>

#include "moxtool/git_run.h"

namespace mox::tool {

namespace {

// attribute_lines keeps this order, and missing_attributes relies on it: index k means the same
// file here and in the wanted lines.
const char* const kPatterns[] = {"*.mox", "moxidx.dat", "palettes.dat"};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // With CRLF line ends the '\r' would stay on the line, trimmed would not remove it, and
    // ".moxclip\r" would not equal ".moxclip".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

std::vector<std::string> attribute_lines() {
  std::vector<std::string> lines;
  for (const char* p : kPatterns) {
    lines.push_back(std::string(p) + " diff=" + kGitDriver + " merge=" + kGitDriver + " -text");
  }
  return lines;
}

std::vector<std::string> ignore_lines() {
  return {".mox-versions/", ".mox-recovery/", ".moxidx.lock", ".moxclip"};
}

std::vector<std::string> missing_attributes(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  const std::vector<std::string> wanted = attribute_lines();
  std::vector<std::string> missing;
  for (size_t k = 0; k < wanted.size(); ++k) {
    bool set = false;
    for (const std::string& line : lines) {
      const std::vector<std::string> words = words_of(line);
      // Only a line whose first word is exactly the pattern counts, so comment lines and wider
      // patterns are passed over.
      if (words.empty() || words[0] != kPatterns[k]) continue;
      const auto has = [&](const std::string& w) {
        return std::find(words.begin(), words.end(), w) != words.end();
      };
      // A later line for the pattern overrides an earlier one.
      set = has(std::string("diff=") + kGitDriver) && has(std::string("merge=") + kGitDriver);
    }
    if (!set) missing.push_back(wanted[k]);
  }
  return missing;
}

std::vector<std::string> missing_ignores(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> missing;
  for (const std::string& w : ignore_lines()) {
    const bool there = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return trimmed(l) == w; });
    if (!there) missing.push_back(w);
  }
  return missing;
}

// The lines go at the end so that an added attribute line overrides an earlier one for its
// pattern. Without the newline put in first, "*.o" and ".moxclip" would run together as
// "*.o.moxclip".
std::string with_lines(const std::string& text, const std::vector<std::string>& lines) {
  std::string out = text;
  if (!out.empty() && out.back() != '\n') out += '\n';
  for (const std::string& l : lines) out += l + '\n';
  return out;
}

std::vector<GitSetting> driver_settings(const std::string& program) {
  // Git hands these commands to a shell, so a program path with a space in it has to be quoted.
  const std::string tool = shell_word(program);
  const std::string d = std::string("diff.") + kGitDriver, m = std::string("merge.") + kGitDriver;
  return {{d + ".textconv", tool + " show --text"},
          {m + ".name", "Mox tiles, catalogue and palettes, merged by what they hold"},
          {m + ".driver", tool + " merge %O %A %B --path %P"}};
}

}  // namespace mox::tool
