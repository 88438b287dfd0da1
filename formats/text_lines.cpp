/*
 * Cuts text into lines, trims blanks and reads numbers off the front, all on views into the
 * caller's text, which must outlive them.
 */
#include "formats/text_lines.h"

namespace mox {

std::vector<std::string_view> text_lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    // The line feed goes with its line, so "a\n" gives one line, not a second empty one.
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trim_blanks(std::string_view s) {
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t");
  return s.substr(start, end - start + 1);
}

bool take_number(std::string_view& s, int max, int& value) {
  size_t at = 0;
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  const size_t first = at;
  long v = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
    v = v * 10 + (s[at] - '0');
    // Checked at each digit, so a long run of digits stops early; `s` and `value` are still
    // untouched then.
    if (v > max) return false;
    ++at;
  }
  if (at == first) return false;
  value = static_cast<int>(v);
  s.remove_prefix(at);
  return true;
}

}  // namespace mox
