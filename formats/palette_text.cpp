/*
 * Turns the text of palette files into eight-bit colours and back, and tells from a file's first
 * bytes which kind it is. The readers cut the text into lines, trim them and collect colours, or
 * return at once with an error; ok is set only when the reading has come through to its end. The
 * writers build the whole text in one string. palette_file_kind looks for marks in the content
 * before it turns to the extension, and unknown_palette_file words the refusal when the kind is
 * None.
 */
#include "formats/palette_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "formats/text_lines.h"

namespace mox {

namespace {

// Starts from a fresh result, so colours read before the bad line are not handed out. Lines count
// from 1.
PaletteTextResult failure(size_t line, const std::string& what) {
  PaletteTextResult r;
  r.error = "line " + std::to_string(line) + ": " + what;
  return r;
}

PaletteTextResult too_many() {
  PaletteTextResult r;
  r.error = "more than 256 colours";
  return r;
}

// Three numbers from 0 to 255 at the front of the text; what follows them
// must start with a blank or end the line (GIMP puts a colour's name there).
bool take_rgb(std::string_view& s, Rgb8& c) {
  int r, g, b;
  if (!take_number(s, 255, r) || !take_number(s, 255, g) || !take_number(s, 255, b)) return false;
  // After "255 0 0 Red" the rest starts with a blank and passes; "255 0 0x" is refused here, and c
  // stays as it was.
  if (!s.empty() && s[0] != ' ' && s[0] != '\t') return false;
  c = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string rgb_line(const Rgb8& c, const char* end) {
  char text[24];
  // At most 13 characters and the closing zero: "255 255 255" with CR LF.
  std::snprintf(text, sizeof text, "%d %d %d%s", c.r, c.g, c.b, end);
  return text;
}

}  // namespace

PaletteTextResult read_gpl(std::string_view text) {
  const auto lines = text_lines(text);
  if (lines.empty() || trim_blanks(lines[0]) != "GIMP Palette") {
    return failure(1, "not a GIMP palette (no \"GIMP Palette\" line)");
  }
  PaletteTextResult r;
  for (size_t n = 1; n < lines.size(); ++n) {
    std::string_view line = trim_blanks(lines[n]);
    if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
        line.starts_with("Columns:")) {
      continue;
    }
    Rgb8 c;
    if (!take_rgb(line, c)) return failure(n + 1, "not three numbers from 0 to 255");
    // Checked before adding: 256 colours pass, a 257th fails.
    if (r.colours.size() == kMaxPaletteFileColours) return too_many();
    r.colours.push_back(c);
  }
  r.ok = true;
  return r;
}

PaletteTextResult read_jasc_pal(std::string_view text) {
  const auto lines = text_lines(text);
  if (lines.size() < 3 || trim_blanks(lines[0]) != "JASC-PAL") {
    return failure(1, "not a JASC-PAL palette (no \"JASC-PAL\" line)");
  }
  if (trim_blanks(lines[1]) != "0100") return failure(2, "unknown JASC-PAL version");
  std::string_view count_text = trim_blanks(lines[2]);
  int count = 0;
  // The limit lies far above 256 so that a count of 300 gets the message about too many colours,
  // not this one.
  if (!take_number(count_text, 100000, count) || !count_text.empty()) {
    return failure(3, "no colour count");
  }
  if (count > static_cast<int>(kMaxPaletteFileColours)) return too_many();
  PaletteTextResult r;
  for (int k = 0; k < count; ++k) {
    const size_t n = 3 + static_cast<size_t>(k);
    if (n >= lines.size()) return failure(n + 1, "the file ends before its colours do");
    std::string_view line = trim_blanks(lines[n]);
    Rgb8 c;
    // Unlike in a GIMP palette, nothing may follow the three numbers.
    if (!take_rgb(line, c) || !line.empty()) {
      return failure(n + 1, "not three numbers from 0 to 255");
    }
    r.colours.push_back(c);
  }
  r.ok = true;
  return r;
}

PaletteTextResult read_hex_palette(std::string_view text) {
  const auto lines = text_lines(text);
  PaletteTextResult r;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = trim_blanks(lines[n]);
    if (line.empty()) continue;
    if (line.starts_with('#')) line.remove_prefix(1);
    uint8_t v[3];
    // The length is settled first, so that the digit pairs at 0, 2 and 4 exist: "ff8000" gives
    // 255, 128, 0.
    bool ok = line.size() == 6;
    for (size_t k = 0; ok && k < 3; ++k) {
      const int high = hex_digit(line[2 * k]);
      const int low = hex_digit(line[2 * k + 1]);
      ok = high >= 0 && low >= 0;
      v[k] = static_cast<uint8_t>(high * 16 + low);
    }
    if (!ok) return failure(n + 1, "not a colour of six hex digits");
    if (r.colours.size() == kMaxPaletteFileColours) return too_many();
    r.colours.push_back({v[0], v[1], v[2]});
  }
  // Hex text has no mark of its own, so a file of blank lines has to be refused here.
  if (r.colours.empty()) return failure(1, "no colours");
  r.ok = true;
  return r;
}

std::string write_gpl(std::span<const Rgb8> colours, std::string_view name) {
  std::string out = "GIMP Palette\nName: ";
  out += name;
  out += "\nColumns: 16\n#\n";
  for (size_t i = 0; i < colours.size(); ++i) {
    char line[48];
    // The tab ends the blue number for take_rgb, so read_gpl can take the line back.
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", colours[i].r, colours[i].g,
                  colours[i].b, i);
    out += line;
  }
  return out;
}

std::string write_jasc_pal(std::span<const Rgb8> colours) {
  std::string out = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
  for (const Rgb8& c : colours) out += rgb_line(c, "\r\n");
  return out;
}

std::string write_hex_palette(std::span<const Rgb8> colours) {
  std::string out;
  for (const Rgb8& c : colours) {
    char line[8];
    // Six digits, the line end and the closing zero fill the eight bytes exactly.
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.r, c.g, c.b);
    out += line;
  }
  return out;
}

namespace {

std::string lower(std::string_view text) {
  std::string s(text);
  // tolower is undefined for a negative char, hence the unsigned one.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool starts_with(std::span<const uint8_t> bytes, const char* mark) {
  const size_t n = std::strlen(mark);
  return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0;
}

// GIMP and Paint Shop Pro write their mark on the first line; a byte-order
// mark or blanks before it are taken.
bool first_line_has(std::span<const uint8_t> bytes, const char* mark) {
  // The mark must lie wholly within the first 64 bytes; data without a line end is searched no
  // further.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              std::min<size_t>(bytes.size(), 64));
  return text.substr(0, text.find('\n')).find(mark) != std::string_view::npos;
}

}  // namespace

// The extension counts only when no mark is found: a GIMP palette named .hex is still read as Gpl.
PaletteFileKind palette_file_kind(std::string_view extension, std::span<const uint8_t> start) {
  if (starts_with(start, "\x89PNG\r\n\x1a\n")) return PaletteFileKind::Png;
  if (starts_with(start, "GIF87a") || starts_with(start, "GIF89a")) return PaletteFileKind::Gif;
  if (first_line_has(start, "GIMP Palette")) return PaletteFileKind::Gpl;
  if (first_line_has(start, "JASC-PAL")) return PaletteFileKind::JascPal;
  return lower(extension) == ".hex" ? PaletteFileKind::Hex : PaletteFileKind::None;
}

std::string unknown_palette_file(std::string_view extension) {
  // There is no case for .hex, since palette_file_kind never answers None for it.
  const std::string ext = lower(extension);
  if (ext == ".png") return "not a PNG picture";
  if (ext == ".gif") return "not a GIF picture";
  if (ext == ".gpl") return "not a GIMP palette (its first line says \"GIMP Palette\")";
  if (ext == ".pal") return "not a JASC-PAL palette (its first line says \"JASC-PAL\")";
  return "not a palette file of a known kind: a GIMP palette (.gpl), a JASC-PAL file (.pal), "
         "hex colours (.hex), a swatch picture (.png) or a GIF's colour table (.gif)";
}

}  // namespace mox
