/*
 * Escapes text in one pass and builds attributes from it, numbers taking the same path as text.
 */
#include "formats/xml_text.h"

namespace mox {

std::string xml_escaped(std::string_view text) {
  std::string out;
  // Entities go to the output and are not scanned again, so a&b becomes a&amp;b and its new
  // ampersand stays single.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string xml_attribute(const char* name, std::string_view value) {
  return std::string(" ") + name + "=\"" + xml_escaped(value) + "\"";
}

std::string xml_attribute(const char* name, int value) {
  return xml_attribute(name, std::to_string(value));
}

}  // namespace mox
