#pragma once

#include <string>
#include <vector>

namespace mox::tool {

// What a tile directory in a git work tree needs for git to show, compare
// and merge its files by what they hold.

// The driver name of the attributes and of the repository's configuration.
inline constexpr const char* kGitDriver = "mox";

// The lines of .gitattributes: each of the library's files with its diff
// and merge driver, and no end-of-line conversion.
std::vector<std::string> attribute_lines();
// The lines of .gitignore: what the programs keep beside the library for
// one machine only.
std::vector<std::string> ignore_lines();

// The lines of `wanted` that `text` lacks. An attributes line counts as
// there when the last line for its pattern names both drivers; an ignore
// line when a line equals it.
std::vector<std::string> missing_attributes(const std::string& text);
std::vector<std::string> missing_ignores(const std::string& text);

// The text with the lines added at its end, on lines of their own.
std::string with_lines(const std::string& text, const std::vector<std::string>& lines);

// The repository configuration for the drivers: key and value.
struct GitSetting {
  std::string key;
  std::string value;
};
// `program` is this moxtool's full path.
std::vector<GitSetting> driver_settings(const std::string& program);

}  // namespace mox::tool
