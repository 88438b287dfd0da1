/*
 * Builds a tileset document as one string: head, tile elements, then tail. The pieces are
 * well-formed XML only together, since the head opens the tileset element and the tail closes it.
 * A finished text can also have its digest replaced in place, without writing the rest again.
 */
#include <map>

#include "formats/tsx.h"
#include "formats/xml_text.h"

namespace mox {

std::string tsx_head(const Tileset& t) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\"";
  out += xml_attribute("name", t.name) + xml_attribute("tilewidth", t.tile_width) +
         xml_attribute("tileheight", t.tile_height) + xml_attribute("spacing", t.spacing) +
         xml_attribute("margin", t.margin) + xml_attribute("tilecount", t.tile_count) +
         xml_attribute("columns", t.columns) + ">\n";
  out += " <image" + xml_attribute("source", t.image_source) +
         xml_attribute("width", t.image_width) + xml_attribute("height", t.image_height) + "/>\n";
  return out;
}

// A null pointer, an empty name, or a palette or gone phase of 0 leaves its property out, but the
// properties element is written even when it holds nothing.
std::string tsx_tile(const TilesetTile& tile, const TilesetPhase* phase,
                     const std::vector<TileFrame>& animation, const TilesetGone* gone) {
  std::string out = " <tile" + xml_attribute("id", tile.id) + ">\n  <properties>\n";
  if (!tile.name.empty()) {
    out += "   <property name=\"name\"" + xml_attribute("value", tile.name) + "/>\n";
  }
  if (gone) {
    out += "   <property name=\"gone\"" + xml_attribute("value", gone->name) + "/>\n";
  }
  if (gone && gone->phase > 0) {
    out += "   <property name=\"gone_phase\" type=\"int\"" + xml_attribute("value", gone->phase) +
           "/>\n";
  }
  if (tile.palette > 0) {
    out += "   <property name=\"palette\" type=\"int\"" + xml_attribute("value", tile.palette) +
           "/>\n";
  }
  if (phase) {
    out += "   <property name=\"phase_of\"" + xml_attribute("value", phase->of) + "/>\n";
    out +=
        "   <property name=\"phase\" type=\"int\"" + xml_attribute("value", phase->phase) + "/>\n";
  }
  out += "  </properties>\n" + tsx_animation(animation) + " </tile>\n";
  return out;
}

std::string tsx_tail(const std::string& pixels_digest) {
  if (pixels_digest.empty()) return "</tileset>\n";
  return " <properties>\n  <property name=\"pixels_digest\"" +
         xml_attribute("value", pixels_digest) + "/>\n </properties>\n</tileset>\n";
}

std::string write_tsx(const Tileset& t) {
  std::string out = tsx_head(t);
  // A blank place's name goes on its tile's element, as read.
  std::map<int, const TilesetGone*> gone;
  // When an id repeats, emplace keeps the first entry.
  for (const TilesetGone& g : t.gone) gone.emplace(g.id, &g);
  for (const TilesetTile& tile : t.tiles) {
    const auto g = gone.find(tile.id);
    out += tsx_tile(tile, nullptr, {}, g == gone.end() ? nullptr : g->second);
    // Erasing it keeps the loop below from writing a second element for this tile.
    if (g != gone.end()) gone.erase(g);
  }
  // Places that no tile claimed follow in ascending id order; the empty name and palette 0 leave
  // just the gone properties.
  for (const auto& [id, g] : gone) out += tsx_tile({id, "", 0}, nullptr, {}, g);
  return out + tsx_tail(t.pixels_digest);
}

}  // namespace mox

namespace mox {

// With digest_at 10 and digest_length 4, bytes 0 to 9 stay, the digest goes in unescaped, and the
// text resumes at byte 14. The new digest may have another length. The positions must belong to
// this same text, as substr throws when a start lies past the end.
std::string with_pixels_digest(std::string_view text, const TsxReadResult& read,
                               const std::string& digest) {
  std::string out(text.substr(0, read.digest_at));
  out += digest;
  out += text.substr(read.digest_at + read.digest_length);
  return out;
}

}  // namespace mox
