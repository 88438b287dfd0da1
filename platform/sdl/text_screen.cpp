#include "platform/sdl/text_screen.h"

#include <unistd.h>

#include <chrono>

namespace mox::sdl {

namespace {

// Held texts go out at this many bytes, or this long after the last
// sending: a terminal shows a run's progress about twenty times a second.
constexpr size_t kHeldBytes = 64 * 1024;
constexpr uint64_t kSendEveryNs = 50'000'000;
constexpr unsigned kTextsBetweenClockReads = 64;

uint64_t now_ns() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// Texts can carry bytes read from files (catalogue names); anything outside
// printable ASCII is shown as '?' so that no control sequence reaches the
// terminal.
void add_printable(std::string& out, const std::string& text) {
  const size_t at = out.size();
  out += text;
  for (size_t k = at; k < out.size(); ++k) {
    if (out[k] < 32 || out[k] > 126) out[k] = '?';
  }
}

}  // namespace

TextScreen::TextScreen(std::FILE* out, bool unbuffered)
    : out_(out),
      terminal_(isatty(fileno(out)) == 1),
      unbuffered_(unbuffered),
      last_sent_ns_(now_ns()) {}

TextScreen::~TextScreen() {
  flush();
}

void TextScreen::flush() {
  if (!held_.empty()) std::fwrite(held_.data(), 1, held_.size(), out_);
  std::fflush(out_);
  held_.clear();
  last_sent_ns_ = now_ns();
}

void TextScreen::flush_when_due() {
  // The clock is read every few texts only: a catalogue of a million
  // records would otherwise spend a good part of its time on it.
  if (unbuffered_ || held_.size() >= kHeldBytes ||
      (++texts_held_ % kTextsBetweenClockReads == 0 && now_ns() - last_sent_ns_ >= kSendEveryNs)) {
    flush();
  }
}

void TextScreen::clear() {
  if (!terminal_) return;
  held_ += "\x1b[H\x1b[2J";
  flush();
  at_line_start_ = true;
}

void TextScreen::write_line(const std::string& text) {
  add_printable(held_, text);
  held_ += '\n';
  flush();
  at_line_start_ = true;
}

void TextScreen::write(const std::string& text) {
  if (text.empty()) return;
  add_printable(held_, text);
  flush_when_due();
  at_line_start_ = false;
}

void TextScreen::column_one() {
  if (terminal_) {
    held_ += '\r';
  } else if (!at_line_start_) {
    held_ += '\n';
  }
  // Not sent yet: a text follows at once and goes with it.
  at_line_start_ = true;
}

}  // namespace mox::sdl
