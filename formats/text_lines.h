#pragma once

#include <string_view>
#include <vector>

namespace mox {

// The lines of a text without their line ends (LF or CR LF) and without a
// leading byte-order mark; a last line without an end counts.
std::vector<std::string_view> text_lines(std::string_view text);

// The text without blanks (spaces and tabs) at either end.
std::string_view trim_blanks(std::string_view s);

// Reads a decimal number from 0 to `max` at the front of `s`, skipping blanks
// before it; moves `s` past it. False when there is none or it is too big.
bool take_number(std::string_view& s, int max, int& value);

}  // namespace mox
