#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mox::tool {

// One option a command takes: "-o" or "--palette", with a value or as a
// flag, and its lines of the command's --help.
struct OptionRule {
  const char* name;
  const char* value;  // the value's name in the help ("N"), or nullptr for a flag
  const char* help;   // a "\n" starts another line of it
};

// A command's arguments once the options are taken out of them. Options may
// come before, between or after the other arguments; "--" ends them.
struct Arguments {
  std::vector<std::string> words;
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;

  bool has(const std::string& option) const;
  std::optional<std::string> value(const std::string& option) const;
};

// Throws UsageError for an unknown option or one without its value. A long
// option's value may also follow an "=", a short one's follow at once. -q
// is taken by every command.
Arguments parse_arguments(std::span<const std::string> args, std::span<const OptionRule> rules);

// "unknown option TYPED", with the nearest of the rules' names when one is
// near enough (nearest_name, the dashes left out): "did you mean
// --columns?". `name` is the option without a value attached.
std::string unknown_option(std::span<const OptionRule> rules, const std::string& name,
                           const std::string& typed);

// The help of each option, one to a line or more, with the help texts in a
// column after the longest option.
std::string options_help(std::span<const OptionRule> rules);

// The known name nearest to `name`, when it is near enough to be a slip
// ("shet" for "sheet"); nullptr when none is.
const char* nearest_name(const std::string& name, std::span<const char* const> known);

// Whole numbers from min to max; otherwise a UsageError naming the option.
int parse_number(const std::string& text, int min, int max, const std::string& what);

// "C" or "CxR": columns and rows, each from 1 to max.
struct Repeat {
  int columns = 1;
  int rows = 1;
};
Repeat parse_repeat(const std::string& text, int max, const std::string& what);

// "X,Y", each from 0 to max.
struct Position {
  int x = 0;
  int y = 0;
};
Position parse_position(const std::string& text, int max, const std::string& what);

// "A,B,C" into its parts; an empty part is a UsageError.
std::vector<std::string> parse_list(const std::string& text, const std::string& what);

}  // namespace mox::tool
