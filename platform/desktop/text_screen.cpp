#include <unistd.h>

#include <chrono>

#include "platform/host.h"

namespace mox {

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

struct TextScreen::State {
  std::FILE* out = nullptr;
  bool terminal = false;
  bool unbuffered = false;
  bool at_line_start = true;
  std::string held;
  uint64_t last_sent_ns = 0;
  unsigned texts_held = 0;

  void flush() {
    if (!held.empty()) std::fwrite(held.data(), 1, held.size(), out);
    std::fflush(out);
    held.clear();
    last_sent_ns = now_ns();
  }

  void flush_when_due() {
    // The clock is read every few texts only: a catalogue of a million
    // records would otherwise spend a good part of its time on it.
    if (unbuffered || held.size() >= kHeldBytes ||
        (++texts_held % kTextsBetweenClockReads == 0 && now_ns() - last_sent_ns >= kSendEveryNs)) {
      flush();
    }
  }
};

TextScreen::TextScreen(std::FILE* out, bool unbuffered) : state_(std::make_unique<State>()) {
  state_->out = out;
  state_->terminal = isatty(fileno(out)) == 1;
  state_->unbuffered = unbuffered;
  state_->last_sent_ns = now_ns();
}

TextScreen::~TextScreen() {
  flush();
}

void TextScreen::flush() {
  state_->flush();
}

void TextScreen::clear() {
  State& s = *state_;
  if (!s.terminal) return;
  s.held += "\x1b[H\x1b[2J";
  s.flush();
  s.at_line_start = true;
}

void TextScreen::write_line(const std::string& text) {
  State& s = *state_;
  add_printable(s.held, text);
  s.held += '\n';
  s.flush();
  s.at_line_start = true;
}

void TextScreen::write(const std::string& text) {
  if (text.empty()) return;
  State& s = *state_;
  add_printable(s.held, text);
  s.flush_when_due();
  s.at_line_start = false;
}

void TextScreen::column_one() {
  State& s = *state_;
  if (s.terminal) {
    s.held += '\r';
  } else if (!s.at_line_start) {
    s.held += '\n';
  }
  // Not sent yet: a text follows at once and goes with it.
  s.at_line_start = true;
}

}  // namespace mox
