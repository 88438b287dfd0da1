#include "platform/sdl/text_screen.h"

#include <unistd.h>

namespace mox::sdl {

namespace {

// Texts can carry bytes read from files (catalogue names); anything outside
// printable ASCII is shown as '?' so that no control sequence reaches the
// terminal.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c < 32 || c > 126) c = '?';
  }
  return out;
}

}  // namespace

TextScreen::TextScreen(std::FILE* out) : out_(out), terminal_(isatty(fileno(out)) == 1) {}

void TextScreen::clear() {
  if (!terminal_) return;
  std::fputs("\x1b[H\x1b[2J", out_);
  std::fflush(out_);
  at_line_start_ = true;
}

void TextScreen::write_line(const std::string& text) {
  std::fputs(printable(text).c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
  at_line_start_ = true;
}

void TextScreen::write(const std::string& text) {
  if (text.empty()) return;
  std::fputs(printable(text).c_str(), out_);
  std::fflush(out_);
  at_line_start_ = false;
}

void TextScreen::column_one() {
  if (terminal_) {
    std::fputc('\r', out_);
  } else if (!at_line_start_) {
    std::fputc('\n', out_);
  }
  // No flush: a text follows at once and flushes both.
  at_line_start_ = true;
}

}  // namespace mox::sdl
