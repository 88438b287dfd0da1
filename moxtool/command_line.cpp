/*
 * Splits a command's arguments into words, option values and flags by its table of rules, and
 * parses the values' own syntax. parse_arguments walks the raw arguments once from left to right;
 * a command then asks has and value, and can pass the text on to the number, repeat, position and
 * list parsers. Bad input throws a UsageError, and a misspelt option gets a suggestion by edit
 * distance.
 */
#include "moxtool/command_line.h"

#include <algorithm>

#include "moxtool/errors.h"

namespace mox::tool {

bool Arguments::has(const std::string& option) const {
  return values.contains(option) || std::find(flags.begin(), flags.end(), option) != flags.end();
}

// Nullopt for a flag even when it was given: flags are kept apart, so has is the question to ask
// for them.
std::optional<std::string> Arguments::value(const std::string& option) const {
  const auto it = values.find(option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

namespace {

const OptionRule* find_rule(std::span<const OptionRule> rules, const std::string& name) {
  for (const OptionRule& s : rules) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// -q is every command's: no line about what was written.
constexpr const char* kQuiet = "-q";

}  // namespace

std::string unknown_option(std::span<const OptionRule> rules, const std::string& name,
                           const std::string& typed) {
  const auto bare = [](const char* option) {
    while (*option == '-') ++option;
    return option;
  };
  std::vector<const char*> names;
  for (const OptionRule& r : rules) names.push_back(bare(r.name));
  std::string text = "unknown option " + typed;
  const char* near = *bare(name.c_str()) ? nearest_name(bare(name.c_str()), names) : nullptr;
  for (size_t k = 0; k < names.size(); ++k) {
    // nearest_name hands back one of the pointers it was given, so comparing addresses finds the
    // rule whose dashed name is shown.
    if (near == names[k]) text += " (did you mean " + std::string(rules[k].name) + "?)";
  }
  return text;
}

Arguments parse_arguments(std::span<const std::string> args, std::span<const OptionRule> rules) {
  Arguments out;
  bool options_over = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // A lone "-" is a word, but "-5" is taken for an option unless "--" came before it.
    if (options_over || a.size() < 2 || a[0] != '-') {
      out.words.push_back(a);
      continue;
    }
    if (a == "--") {
      options_over = true;
      continue;
    }
    std::string name = a;
    std::optional<std::string> attached;
    if (a.starts_with("--")) {
      const size_t eq = a.find('=');
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        attached = a.substr(eq + 1);
      }
    } else if (a.size() > 2) {
      // Short flags do not bundle: "-ofile" is -o with the value "file", and letters after a flag
      // are refused as a value.
      name = a.substr(0, 2);
      attached = a.substr(2);
    }
    if (a == kQuiet) {
      out.flags.push_back(kQuiet);
      continue;
    }
    const OptionRule* rule = find_rule(rules, name);
    if (!rule) throw UsageError(unknown_option(rules, name, a));
    if (rule->value == nullptr) {
      if (attached) throw UsageError("option " + name + " takes no value");
      out.flags.push_back(name);
      continue;
    }
    if (!attached) {
      if (k + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      // The next argument is taken whatever it looks like, even "-" or "--", and stepping k keeps
      // it from being read again.
      attached = args[++k];
    }
    // A repeated option keeps its last value.
    out.values[name] = *attached;
  }
  return out;
}

std::string options_help(std::span<const OptionRule> rules) {
  const auto option = [](const OptionRule& r) {
    return r.value ? std::string(r.name) + " " + r.value : std::string(r.name);
  };
  size_t width = 0;
  for (const OptionRule& r : rules) width = std::max(width, option(r).size());
  // Two spaces before and two after the longest option: "--palette N" has 11 characters, so with
  // it as the longest the help column starts after 15.
  const std::string indent(2 + width + 2, ' ');
  std::string text;
  for (const OptionRule& r : rules) {
    std::string first = "  " + option(r);
    first.resize(indent.size(), ' ');
    text += first;
    for (const char* c = r.help; *c != '\0'; ++c) {
      text += *c;
      if (*c == '\n') text += indent;
    }
    text += '\n';
  }
  return text;
}

namespace {

// How many letters to put in, take out or change to make one text the other.
size_t edit_distance(const std::string& a, const std::string& b) {
  // One row of the usual table is enough: before round i, row[j] is the distance from the first i
  // - 1 letters of a to the first j of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // row[j] is about to be overwritten, yet the next column needs the old value as its
      // diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A slip changes at most this many letters, and at most half of the longer
// name: "ls" is list, "paint" is no slip of it.
constexpr size_t kMaxSlips = 3;

bool is_slip(size_t distance, const std::string& name, const std::string& known) {
  return distance <= kMaxSlips && 2 * distance <= std::max(name.size(), known.size());
}

}  // namespace

const char* nearest_name(const std::string& name, std::span<const char* const> known) {
  const char* best = nullptr;
  size_t best_distance = kMaxSlips + 1;
  for (const char* k : known) {
    const size_t d = edit_distance(name, k);
    // Strictly less, so the first of equally near names wins.
    if (d < best_distance && is_slip(d, name, k)) {
      best = k;
      best_distance = d;
    }
  }
  return best;
}

int parse_number(const std::string& text, int min, int max, const std::string& what) {
  const std::string range = what + " must be a number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", not '" + text + "'";
  // Nine digits at most keep v below 1000000000, within a 32-bit int; leading zeros count towards
  // the nine.
  if (text.empty() || text.size() > 9) throw UsageError(range);
  long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw UsageError(range);
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) throw UsageError(range);
  return static_cast<int>(v);
}

Repeat parse_repeat(const std::string& text, int max, const std::string& what) {
  const size_t x = text.find_first_of("xX");
  const std::string part = what + " (C or CxR)";
  if (x == std::string::npos) {
    const int n = parse_number(text, 1, max, part);
    return {n, n};
  }
  // "3x2" is 3 columns and 2 rows; "3x" leaves an empty second part and "3x2x1" leaves "2x1", both
  // refused by parse_number.
  return {parse_number(text.substr(0, x), 1, max, part),
          parse_number(text.substr(x + 1), 1, max, part)};
}

Position parse_position(const std::string& text, int max, const std::string& what) {
  const size_t comma = text.find(',');
  const std::string part = what + " (X,Y)";
  if (comma == std::string::npos) throw UsageError(what + " must be X,Y, not '" + text + "'");
  return {parse_number(text.substr(0, comma), 0, max, part),
          parse_number(text.substr(comma + 1), 0, max, part)};
}

std::vector<std::string> parse_list(const std::string& text, const std::string& what) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // With no comma left, substr cuts the huge length to the end of the text; after a trailing
    // comma, start equals the size and the part is empty, so "A," throws.
    const std::string part = text.substr(start, comma - start);
    if (part.empty()) throw UsageError(what + ": an empty name in '" + text + "'");
    parts.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace mox::tool
