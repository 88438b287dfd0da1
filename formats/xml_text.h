#pragma once

#include <string>
#include <string_view>

namespace mox {

// Text for the XML files the tool writes (Tiled's tilesets): the five
// characters that XML gives a meaning written as entities; tile names may
// hold & " and '.
std::string xml_escaped(std::string_view text);

// ` name="value"`, the value escaped.
std::string xml_attribute(const char* name, std::string_view value);
std::string xml_attribute(const char* name, int value);

}  // namespace mox
