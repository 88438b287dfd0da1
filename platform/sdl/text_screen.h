#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace mox::sdl {

// The text screen is the standard output the program was started from.
// On a terminal it behaves like one: clear, lines, return to column one.
// Into a file or a pipe every text ends up on a line of its own and nothing
// is erased, so a log keeps each message readable and searchable: a return
// to column one starts a new line instead (unless the cursor already is at
// the start of one), and clearing writes nothing.
//
// Texts are held and sent together: a clear and a whole line go out at
// once, the short texts of a long run (one per catalogue record) when a
// good many have gathered or a moment has passed since the last sending,
// so a terminal still follows the run without a system call for each.
// Unbuffered, every text goes out at once, as earlier builds did (for the
// benchmarks' side-by-side figures).
class TextScreen {
 public:
  explicit TextScreen(std::FILE* out, bool unbuffered = false);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  void clear();
  void write_line(const std::string& text);
  void write(const std::string& text);
  void column_one();
  // Sends what is held, as before the window opens.
  void flush();

 private:
  void flush_when_due();

  std::FILE* out_;
  bool terminal_;
  bool unbuffered_;
  bool at_line_start_ = true;
  std::string held_;
  uint64_t last_sent_ns_ = 0;
  unsigned texts_held_ = 0;
};

}  // namespace mox::sdl
