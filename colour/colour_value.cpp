#include "colour/colour_value.h"

#include <cstdlib>

#include "platform/colour_stretch.h"

namespace mox {

namespace {

constexpr int kMaxComponent = 63;
// A typed number is read no further than this many digits, so that a long
// run of them cannot overflow; anything that long is out of range anyway.
constexpr int kMaxDigits = 4;

bool is_separator(char c) {
  return c == ' ' || c == ',';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ColourValue parse_hex(std::string_view digits) {
  ColourValue v;
  if (digits.size() != 6) return v;
  for (size_t i = 0; i < 3; ++i) {
    const int high = hex_digit(digits[2 * i]), low = hex_digit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return v;
    v.rgb[i] = nearest_six_bit(16 * high + low);
  }
  v.result = ColourValue::Result::Ok;
  return v;
}

ColourValue parse_numbers(std::string_view text) {
  ColourValue v;
  size_t count = 0;
  bool out_of_range = false;
  size_t i = 0;
  for (;;) {
    while (i < text.size() && is_separator(text[i])) ++i;
    if (i == text.size()) break;
    int value = 0, digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (digits < kMaxDigits) value = 10 * value + (text[i] - '0');
      ++digits;
      ++i;
    }
    if (digits == 0 || (i < text.size() && !is_separator(text[i])) || count == 3) return v;
    if (digits > kMaxDigits || value > kMaxComponent) out_of_range = true;
    v.rgb[count++] = value;
  }
  if (count != 3) return v;
  v.result = out_of_range ? ColourValue::Result::OutOfRange : ColourValue::Result::Ok;
  return v;
}

}  // namespace

std::optional<int> stepped_component(int value, int delta) {
  // The end is judged by the value before the step, so a damaged library
  // byte above 63 still steps down.
  if (delta < 0 ? value <= 0 : value >= kMaxComponent) return std::nullopt;
  const int stepped = value + delta;
  if (stepped < 0) return 0;
  if (delta > 0 && stepped > kMaxComponent) return kMaxComponent;
  return stepped;
}

int nearest_six_bit(int v) {
  int best = 0;
  for (int s = 1; s <= kMaxComponent; ++s) {
    if (std::abs(six_to_eight(static_cast<uint8_t>(s)) - v) <
        std::abs(six_to_eight(static_cast<uint8_t>(best)) - v)) {
      best = s;
    }
  }
  return best;
}

ColourValue parse_colour_value(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') return parse_hex(text.substr(1));
  return parse_numbers(text);
}

}  // namespace mox
