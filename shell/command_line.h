#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mox {

// The text after the program name, as one line.
std::string command_line_text(const std::vector<std::string>& arguments);

// The start palette number: a decimal number after any leading blanks,
// read up to the first character that cannot continue it, rounded half to
// even. Empty when the result lies outside 1 to 100 (text without a number
// reads as 0).
std::optional<int> parse_start_palette(const std::string& text);

// What --help and --version print for `program`; `keys` follows the
// options.
std::string usage_text(const std::string& program, const std::string& summary,
                       const std::string& keys = "");
std::string version_text(const std::string& program);

}  // namespace mox
