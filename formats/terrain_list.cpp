/*
 * Turns a TerrainList into lines of tab-separated fields and back. The writer puts out the first
 * line, then name, type, colours and tiles; the reader splits a line at its tabs, chooses by its
 * first word and its number of fields, and gives up at a line it cannot take. Both sides rely on
 * colours and colour_tiles running in step, entry k of each belonging to the same terrain.
 */
#include "formats/terrain_list.h"

#include <charconv>

namespace mox {

namespace {

constexpr std::string_view kFirstLine = "mox terrain set";

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    // After the last tab `tab` is npos, and substr cuts the huge count down to the rest of the
    // line. An empty line gives one empty field, so f[0] exists for the reader.
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

std::optional<int> number(std::string_view text, int base = 10) {
  int v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // The number must fill the whole text, so "12x" and "" are refused; a minus sign passes, which
  // is why wang_id checks the range.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<Rgb8> colour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto r = number(text.substr(1, 2), 16);
  const auto g = number(text.substr(3, 2), 16);
  const auto b = number(text.substr(5, 2), 16);
  if (!r || !g || !b) return std::nullopt;
  return Rgb8{static_cast<uint8_t>(*r), static_cast<uint8_t>(*g), static_cast<uint8_t>(*b)};
}

std::optional<WangId> wang_id(std::string_view text) {
  WangId id{};
  size_t start = 0;
  for (size_t k = 0; k < id.size(); ++k) {
    const size_t comma = text.find(',', start);
    // The comma may be missing after the last number and nowhere else, which refuses both too few
    // and too many numbers.
    if ((comma == std::string_view::npos) != (k + 1 == id.size())) return std::nullopt;
    const auto v = number(text.substr(start, comma - start));
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    id[k] = *v;
    start = comma + 1;
  }
  return id;
}

}  // namespace

std::string write_terrain_list(const TerrainList& list) {
  std::string out =
      std::string(kFirstLine) + "\nname\t" + list.name + "\ntype\t" + list.type + "\n";
  for (size_t k = 0; k < list.colours.size(); ++k) {
    out += "colour\t" + list.colours[k].name + "\t" + hex_colour(list.colours[k].colour) + "\t" +
           list.colour_tiles[k] + "\n";
  }
  for (const auto& [tile, id] : list.tiles) {
    out += "tile\t" + tile + "\t";
    for (size_t k = 0; k < id.size(); ++k) {
      if (k) out += ',';
      out += std::to_string(id[k]);
    }
    out += "\n";
  }
  return out;
}

std::optional<TerrainList> read_terrain_list(std::string_view text) {
  TerrainList list;
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    const std::vector<std::string_view> f = fields(line);
    if (f[0] == "name" && f.size() == 2) {
      list.name = f[1];
    } else if (f[0] == "type" && f.size() == 2) {
      list.type = f[1];
    } else if (f[0] == "colour" && f.size() == 4) {
      const auto c = colour(f[2]);
      if (!c) return std::nullopt;
      list.colours.push_back({std::string(f[1]), *c, -1});
      list.colour_tiles.emplace_back(f[3]);
    } else if (f[0] == "tile" && f.size() == 3) {
      const auto id = wang_id(f[2]);
      if (!id) return std::nullopt;
      list.tiles.emplace_back(std::string(f[1]), *id);
    } else if (!line.empty()) {
      // Empty lines are passed over; an unknown word or a wrong number of fields refuses the whole
      // text.
      return std::nullopt;
    }
  }
  // `first` is still set when the text was empty.
  if (first || list.name.empty() || (list.type != "corner" && list.type != "mixed")) {
    return std::nullopt;
  }
  return list;
}

}  // namespace mox
