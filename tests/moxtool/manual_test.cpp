// The commands --help lists are the ones the manual page and the README
// tell about, and every option a command's --help names is in the manual.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

std::string source_file(const std::string& name) {
  const auto path =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manual's entries for a command: from each ".It Cm NAME" to the next
// entry of another command, with the page's \- escapes taken out.
std::string manual_entry(const std::string& page, const std::string& command) {
  std::string entry;
  bool in = false;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".It Cm ")) in = line.starts_with(".It Cm " + command + " ");
    if (line.starts_with(".Sh ")) in = false;
    if (!in) continue;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\-") == 0) continue;
      entry += line[i];
    }
    entry += '\n';
  }
  return entry;
}

// The long options a command's --help names.
std::vector<std::string> long_options(const std::string& help) {
  std::vector<std::string> options;
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < help.size() &&
           (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-')) {
      ++end;
    }
    if (end > at + 2) options.push_back(help.substr(at, end - at));
  }
  return options;
}

class Manual : public ToolTest {};

TEST_F(Manual, EveryCommandIsInTheManualAndTheReadmeWithItsOptions) {
  const std::string page = source_file("man/moxtool.1");
  const std::string readme = source_file("README.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(readme.empty());
  const std::vector<std::string> commands = listed_commands(run({"--help"}).out);
  ASSERT_GE(commands.size(), 16u);
  for (const std::string& c : commands) {
    const std::string row = "| `moxtool " + c;
    EXPECT_TRUE(readme.find(row + " ") != std::string::npos ||
                readme.find(row + "`") != std::string::npos)
        << "README's command table lacks " << c;
    const std::string entry = manual_entry(page, c);
    ASSERT_FALSE(entry.empty()) << "moxtool.1 lacks " << c;
    for (const std::string& option : long_options(run({c, "--help"}).out)) {
      if (option == "--help") continue;
      EXPECT_NE(entry.find("Fl " + option.substr(1)), std::string::npos)
          << "moxtool.1 on " << c << " lacks " << option;
    }
  }
}

}  // namespace
}  // namespace mox::test
