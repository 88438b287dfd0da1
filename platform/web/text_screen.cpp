// The browser edition's text screen is a panel of the page, which keeps its
// own rows and columns and shows every text at once: nothing is held.
#include "platform/host.h"
#include "platform/web/page.h"

namespace mox {

namespace {

// Texts can carry bytes read from files (catalogue names); anything outside
// printable ASCII is shown as '?'.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c < 32 || c > 126) c = '?';
  }
  return out;
}

}  // namespace

struct TextScreen::State {};

TextScreen::TextScreen(std::FILE*, bool) {}

TextScreen::~TextScreen() = default;

void TextScreen::flush() {}

void TextScreen::clear() {
  mox_page_text_clear();
}

void TextScreen::write_line(const std::string& text) {
  mox_page_text(printable(text).c_str(), 1);
}

void TextScreen::write(const std::string& text) {
  if (!text.empty()) mox_page_text(printable(text).c_str(), 0);
}

void TextScreen::column_one() {
  mox_page_text_column_one();
}

}  // namespace mox
