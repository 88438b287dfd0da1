/*
 * Arguments are joined into one line, a start palette number is read from the front of a text, and
 * the help and version texts are put together round the program's name. Nothing here prints or
 * keeps state: each function hands back its result, and a number out of range comes back as an
 * empty optional.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cmath>

namespace mox {

std::string command_line_text(const std::vector<std::string>& arguments) {
  std::string text;
  for (const auto& a : arguments) {
    // The blank waits until text holds something, so empty arguments at the front leave no leading
    // blank.
    if (!text.empty()) text += ' ';
    text += a;
  }
  return text;
}

std::optional<int> parse_start_palette(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double value = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    digits = true;
    // From 1e9 on, further digits are read but not added: the value is far out of range already,
    // and a long row of digits cannot carry it to infinity.
    if (value < 1e9) value = value * 10 + (text[i] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      digits = true;
      value += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  if (!digits) value = 0;
  if (negative) value = -value;
  // Round half to even, as the default floating-point rounding does.
  const double rounded = std::nearbyint(value);
  // The range is checked after rounding: 0.5 becomes 0 and is refused, 1.5 and 2.5 both give 2,
  // and 100.5 becomes 100 and passes.
  if (rounded < 1 || rounded > 100) return std::nullopt;
  return static_cast<int>(rounded);
}

std::string usage_text(const std::string& program, const std::string& summary,
                       const std::string& keys) {
  return "Usage: " + program + " [PALETTE]\n" + summary +
         "\n"
         "\n"
         "  PALETTE        number of the palette to start with, 1 to 100 (default 1)\n"
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "\n" +
         (keys.empty() ? "" : keys + "\n") +
         "Files, in the working directory:\n"
         "  palettes.dat   the palette library (required)\n"
         "  NAME.mox       tile files\n"
         "  moxidx.dat     the tile catalogue, rebuilt at every start\n"
         "  .moxclip       the clipboard: the picture last copied with Ctrl+Ins\n"
         "  .mox-versions/ what was replaced, kept (moxtool versions)\n"
         "  .mox-recovery/ the unsaved work of runs that ended or were killed, or,\n"
         "                 where the directory cannot take it,\n"
         "                 $XDG_STATE_HOME/mox/recovery/ (moxtool recover)\n"
         "\n"
         "Environment:\n"
         "  MOX_SCALE=N      draw the 640x480 screen N times enlarged\n"
         "                   (default: as large as fits)\n"
         "  MOX_FULLSCREEN=1 fill the whole display\n";
}

std::string version_text(const std::string& program) {
  return program + " " + MOX_VERSION + "\n";
}

}  // namespace mox
