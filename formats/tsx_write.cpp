#include "formats/tsx.h"

namespace mox {

namespace {

// The five characters that XML gives a meaning; tile names may hold & " '.
std::string escaped(std::string_view text) {
  std::string out;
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

std::string attribute(const char* name, std::string_view value) {
  return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

std::string attribute(const char* name, int value) {
  return attribute(name, std::to_string(value));
}

}  // namespace

std::string tsx_head(const Tileset& t) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\"";
  out += attribute("name", t.name) + attribute("tilewidth", t.tile_width) +
         attribute("tileheight", t.tile_height) + attribute("spacing", t.spacing) +
         attribute("margin", t.margin) + attribute("tilecount", t.tile_count) +
         attribute("columns", t.columns) + ">\n";
  out += " <image" + attribute("source", t.image_source) + attribute("width", t.image_width) +
         attribute("height", t.image_height) + "/>\n";
  return out;
}

std::string tsx_tile(const TilesetTile& tile) {
  std::string out = " <tile" + attribute("id", tile.id) + ">\n  <properties>\n";
  out += "   <property name=\"name\"" + attribute("value", tile.name) + "/>\n";
  if (tile.palette > 0) {
    out += "   <property name=\"palette\" type=\"int\"" + attribute("value", tile.palette) + "/>\n";
  }
  out += "  </properties>\n </tile>\n";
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
