/*
 * Builds a Tiled tileset as one XML string. The head opens the tileset element and describes its
 * image, the tile elements follow, and the tail closes what the head opened, so a caller joining
 * the pieces itself must keep that order. Values from the tileset go through xml_attribute, which
 * escapes them.
 */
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

std::string tsx_tile(const TilesetTile& tile, const TilesetPhase* phase,
                     const std::vector<TileFrame>& animation) {
  // The properties element is written even when nothing goes into it, as for a nameless tile with
  // palette 0 and no phase.
  std::string out = " <tile" + xml_attribute("id", tile.id) + ">\n  <properties>\n";
  if (!tile.name.empty()) {
    out += "   <property name=\"name\"" + xml_attribute("value", tile.name) + "/>\n";
  }
  // Zero and negative palettes are left out.
  if (tile.palette > 0) {
    out += "   <property name=\"palette\" type=\"int\"" + xml_attribute("value", tile.palette) +
           "/>\n";
  }
  // A null phase drops both phase properties together.
  if (phase) {
    out += "   <property name=\"phase_of\"" + xml_attribute("value", phase->of) + "/>\n";
    out +=
        "   <property name=\"phase\" type=\"int\"" + xml_attribute("value", phase->phase) + "/>\n";
  }
  out += "  </properties>\n" + tsx_animation(animation) + " </tile>\n";
  return out;
}

std::string tsx_tail() {
  return "</tileset>\n";
}

std::string write_tsx(const Tileset& t) {
  std::string out = tsx_head(t);
  for (const TilesetTile& tile : t.tiles) out += tsx_tile(tile);
  return out + tsx_tail();
}

}  // namespace mox
