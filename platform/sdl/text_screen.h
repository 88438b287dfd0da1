#pragma once

#include <cstdio>
#include <string>

namespace mox::sdl {

// The text screen is the standard output the program was started from.
// On a terminal it behaves like one: clear, lines, return to column one.
// Into a file or a pipe every text ends up on a line of its own and nothing
// is erased, so a log keeps each message readable and searchable: a return
// to column one starts a new line instead (unless the cursor already is at
// the start of one), and clearing writes nothing.
class TextScreen {
 public:
  explicit TextScreen(std::FILE* out);

  void clear();
  void write_line(const std::string& text);
  void write(const std::string& text);
  void column_one();

 private:
  std::FILE* out_;
  bool terminal_;
  bool at_line_start_ = true;
};

}  // namespace mox::sdl
