/*
 * Reads a Tiled tileset from its XML in one pass. Scanner hands out one tag at a time, and
 * read_tsx keeps a stack of the elements that are open, so that a tag counts by its name and by
 * where it stands. Elements it has no use for go through the stack without effect, while broken
 * markup, a bad number or a missing part ends the read with a message. Beside the values it notes
 * where the digest's raw text lies in the input.
 */
#include <map>
#include <optional>

#include "formats/tsx.h"

namespace mox {

namespace {

constexpr int kMaxNumber = 10'000'000;

struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool closing = false;       // </name>
  bool self_closing = false;  // <name/>
  // Where the text of the attribute `value` lies, entities unreplaced.
  size_t value_at = 0;
  // Counted in the raw text, so it can be more than the length of the value in `attributes`.
  size_t value_length = 0;
};

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_name_char(char c) {
  return !is_space(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

// Takes codes up to 0x10FFFF, which unescaped makes sure of. The first byte tells the length and
// the others carry six bits each: 0xE9 becomes 0xC3 0xA9.
void append_utf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Attribute text with its entities replaced; nullopt for an unknown one.
std::optional<std::string> unescaped(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    if (s[0] != '&') {
      out += s[0];
      s.remove_prefix(1);
      continue;
    }
    const size_t end = s.find(';');
    // The longest reference needed, "&#x10FFFF;", has its semicolon at 9, so one beyond 12 belongs
    // to later text and the '&' stands alone.
    if (end == std::string_view::npos || end > 12) return std::nullopt;
    const std::string_view entity = s.substr(1, end - 1);
    s.remove_prefix(end + 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      if (digits.empty()) return std::nullopt;
      unsigned long code = 0;
      for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
          d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
          d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
          d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
        // Tested after each digit, so that `code` cannot overflow however many digits follow.
        if (code > 0x10FFFF) return std::nullopt;
      }
      // A reference to code 0 would put a zero byte into a name.
      if (code == 0) return std::nullopt;
      append_utf8(out, code);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Scans the markup one tag at a time, passing over the declaration,
// comments, doctype, CDATA and the text between tags.
class Scanner {
 public:
  // Keeps only a view, so the text must outlive the scanner.
  explicit Scanner(std::string_view text) : s_(text), start_(text.data()) {}

  // The next tag, nullopt at the end; sets error() on bad markup.
  std::optional<Tag> next() {
    while (true) {
      const size_t open = s_.find('<');
      if (open == std::string_view::npos) return std::nullopt;
      s_.remove_prefix(open);
      // The plain "<!" comes last because comments and CDATA begin with it too; tried earlier, it
      // would end a comment at the first '>' inside it. skip also returns true for markup without
      // an end, hence the look at error_.
      if (skip("<?", "?>") || skip("<!--", "-->") || skip("<![CDATA[", "]]>") || skip("<!", ">")) {
        if (!error_.empty()) return std::nullopt;
        continue;
      }
      return tag();
    }
  }

  const std::string& error() const { return error_; }

 private:
  bool skip(std::string_view start, std::string_view end) {
    if (!s_.starts_with(start)) return false;
    // The search starts behind the opening mark, so the dashes of "<!-->" do not serve as both
    // start and end.
    const size_t at = s_.find(end, start.size());
    if (at == std::string_view::npos) {
      error_ = "unfinished markup";
      s_ = {};
    } else {
      s_.remove_prefix(at + end.size());
    }
    return true;
  }

  void skip_spaces() {
    while (!s_.empty() && is_space(s_[0])) s_.remove_prefix(1);
  }

  std::string take_name() {
    size_t n = 0;
    while (n < s_.size() && is_name_char(s_[n])) ++n;
    std::string name(s_.substr(0, n));
    s_.remove_prefix(n);
    return name;
  }

  // Emptying s_ makes later calls of next() return nullopt as well. The caller sees the same
  // nullopt as at the end of the text and has to tell the two apart by error().
  std::optional<Tag> fail(const char* what) {
    error_ = what;
    s_ = {};
    return std::nullopt;
  }

  std::optional<Tag> tag() {
    Tag t;
    // next() has left s_ at the '<'.
    s_.remove_prefix(1);
    if (!s_.empty() && s_[0] == '/') {
      t.closing = true;
      s_.remove_prefix(1);
    }
    t.name = take_name();
    if (t.name.empty()) return fail("a tag without a name");
    while (true) {
      skip_spaces();
      if (s_.empty()) return fail("unfinished tag");
      if (s_[0] == '>') {
        s_.remove_prefix(1);
        return t;
      }
      if (s_.starts_with("/>")) {
        s_.remove_prefix(2);
        t.self_closing = true;
        return t;
      }
      // After a closing tag's name nothing but spaces and the end of the tag is taken.
      if (t.closing) return fail("bad closing tag");
      const std::string key = take_name();
      skip_spaces();
      if (key.empty() || s_.empty() || s_[0] != '=') return fail("bad attribute");
      s_.remove_prefix(1);
      skip_spaces();
      if (s_.empty() || (s_[0] != '"' && s_[0] != '\'')) return fail("attribute without quotes");
      const char quote = s_[0];
      // Looks for the same quote that opened the value, so the other kind may stand inside it.
      const size_t end = s_.find(quote, 1);
      if (end == std::string_view::npos) return fail("unfinished attribute");
      auto value = unescaped(s_.substr(1, end - 1));
      if (!value) return fail("unknown character reference");
      if (key == "value") {
        // Measured from the start of the whole text, past the opening quote. In <a
        // value="x&amp;y"/> the value lies at 10 with length 7, though the attribute kept is the
        // three characters x&y.
        t.value_at = static_cast<size_t>(s_.data() + 1 - start_);
        t.value_length = end - 1;
      }
      s_.remove_prefix(end + 1);
      t.attributes[key] = std::move(*value);
    }
  }

  std::string_view s_;
  // The beginning of the text, kept because s_ moves forward as tags are taken.
  const char* start_;
  std::string error_;
};

// Reads an attribute made of digits alone, so signs and fractions fail. A missing one is fine
// unless required, and `out` then keeps its default; it is also unchanged on failure.
bool number(const Tag& t, const char* key, int& out, bool required) {
  const auto it = t.attributes.find(key);
  if (it == t.attributes.end()) return !required;
  const std::string& v = it->second;
  // Eight digits make at most 99,999,999, which fits a long of 32 bits; the limit proper is tested
  // after the loop.
  if (v.empty() || v.size() > 8) return false;
  long n = 0;
  for (const char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > kMaxNumber) return false;
  out = static_cast<int>(n);
  return true;
}

// Starts from a fresh result, so that a failed read hands out no half-filled tileset.
TsxReadResult failure(const std::string& why) {
  TsxReadResult r;
  r.error = why;
  return r;
}

}  // namespace

TsxReadResult read_tsx(std::string_view text) {
  TsxReadResult result;
  Tileset& ts = result.tileset;
  Scanner scanner(text);
  std::vector<std::string> open;  // the elements we are inside
  bool seen_tileset = false;
  bool seen_image = false;
  // Points into ts.tiles, which may move when it grows; it is set anew right after each push_back
  // and cleared at </tile>.
  TilesetTile* tile = nullptr;
  while (auto tag = scanner.next()) {
    if (tag->closing) {
      if (open.empty() || open.back() != tag->name)
        return failure("mismatched </" + tag->name + ">");
      open.pop_back();
      if (tag->name == "tile") tile = nullptr;
      continue;
    }
    const std::string parent = open.empty() ? "" : open.back();
    // The stack is empty again once the tileset has closed, so a second root element ends up here.
    if (open.empty() && seen_tileset) return failure("markup after the tileset");
    if (tag->name == "tileset" && open.empty()) {
      seen_tileset = true;
      const auto name = tag->attributes.find("name");
      if (name != tag->attributes.end()) ts.name = name->second;
      if (!number(*tag, "tilewidth", ts.tile_width, true) ||
          !number(*tag, "tileheight", ts.tile_height, true) ||
          !number(*tag, "spacing", ts.spacing, false) ||
          !number(*tag, "margin", ts.margin, false) ||
          !number(*tag, "tilecount", ts.tile_count, true) ||
          !number(*tag, "columns", ts.columns, true)) {
        return failure("the tileset's sizes are missing or not numbers");
      }
    } else if (open.empty()) {
      return failure("not a Tiled tileset");
    } else if (tag->name == "image" && parent == "tileset") {
      const auto source = tag->attributes.find("source");
      if (source == tag->attributes.end()) return failure("an image without a source");
      ts.image_source = source->second;
      seen_image = true;
      if (!number(*tag, "width", ts.image_width, false) ||
          !number(*tag, "height", ts.image_height, false)) {
        return failure("the image's size is not a number");
      }
    } else if (tag->name == "tile" && parent == "tileset") {
      TilesetTile t;
      if (!number(*tag, "id", t.id, true)) return failure("a tile without an id");
      ts.tiles.push_back(t);
      tile = &ts.tiles.back();
    } else if (tag->name == "property" && parent == "properties" && open.size() == 2) {
      // Two open elements are the tileset and its properties, so a tile's own property of this
      // name is not taken for the digest.
      const auto key = tag->attributes.find("name");
      const auto value = tag->attributes.find("value");
      if (key != tag->attributes.end() && value != tag->attributes.end() &&
          key->second == "pixels_digest") {
        ts.pixels_digest = value->second;
        result.digest_at = tag->value_at;
        result.digest_length = tag->value_length;
      }
    } else if (tag->name == "property" && parent == "properties" && tile && open.size() == 3) {
      // Three open elements here stand for tileset, tile and properties. A property without a
      // `value` attribute is passed over.
      const auto key = tag->attributes.find("name");
      const auto value = tag->attributes.find("value");
      if (key != tag->attributes.end() && value != tag->attributes.end()) {
        if (key->second == "name") tile->name = value->second;
        if (key->second == "gone" || key->second == "gone_phase") {
          // `gone` and `gone_phase` may come in either order: the first makes the entry, and the
          // second finds it as the last one with this tile's id.
          if (ts.gone.empty() || ts.gone.back().id != tile->id)
            ts.gone.push_back({tile->id, "", 0});
          TilesetGone& g = ts.gone.back();
          if (key->second == "gone") g.name = value->second;
          if (key->second == "gone_phase" && !number(*tag, "value", g.phase, true)) {
            return failure("tile " + std::to_string(tile->id) + ": a phase that is not a number");
          }
        }
        if (key->second == "palette" && !number(*tag, "value", tile->palette, true)) {
          return failure("tile " + std::to_string(tile->id) + ": a palette that is not a number");
        }
        // The palette library holds palettes 1 to 100.
        if (key->second == "palette" && (tile->palette < 1 || tile->palette > 100)) {
          return failure("tile " + std::to_string(tile->id) + ": palette " +
                         std::to_string(tile->palette) + ", not one from 1 to 100");
        }
        if (key->second == "phase_of" || key->second == "phase") {
          // Joined by tile id in the same way, so `phase_of` and `phase` of one tile share an
          // entry.
          if (ts.phases.empty() || ts.phases.back().id != tile->id)
            ts.phases.push_back({tile->id, "", 0});
          TilesetPhase& p = ts.phases.back();
          if (key->second == "phase_of") p.of = value->second;
          if (key->second == "phase" && !number(*tag, "value", p.phase, true)) {
            return failure("tile " + std::to_string(tile->id) + ": a phase that is not a number");
          }
        }
      }
    }
    // Pushed only after the tag was handled, so `parent` and the depths above leave the tag itself
    // out. A self-closing tag has no closing tag to pop it.
    if (!tag->self_closing) open.push_back(tag->name);
    if (open.size() > 64) return failure("nested too deeply");
  }
  // Asked first, since bad markup ends the loop like the end of the text and would otherwise be
  // reported as a tileset that is missing or not closed.
  if (!scanner.error().empty()) return failure(scanner.error());
  if (!seen_tileset) return failure("not a Tiled tileset");
  if (!open.empty()) return failure("the tileset is not closed");
  if (!seen_image) return failure("the tileset names no image");
  result.ok = true;
  return result;
}

}  // namespace mox
