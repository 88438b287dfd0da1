/*
 * Turns terrain sets and animation frames into XML fragments, returned as strings for a caller to
 * place inside a tileset document. Each of the two list builders returns an empty string for an
 * empty list, so its result can be appended without a check.
 */
#include <cstdio>

#include "formats/tsx_sets.h"
#include "formats/xml_text.h"

namespace mox {

namespace {

// Joins the eight entries in array order: the first colour at the top right alone gives
// 0,1,0,0,0,0,0,0.
std::string wang_id(const WangId& id) {
  std::string text;
  for (size_t k = 0; k < id.size(); ++k) {
    if (k > 0) text += ',';
    text += std::to_string(id[k]);
  }
  return text;
}

}  // namespace

std::string hex_colour(const Rgb8& c) {
  // The hash, six digits and the terminator fill this exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string tsx_wangsets(const std::vector<WangSet>& sets) {
  if (sets.empty()) return {};
  std::string out = " <wangsets>\n";
  for (const WangSet& set : sets) {
    out += "  <wangset" + xml_attribute("name", set.name) + xml_attribute("type", set.type) +
           xml_attribute("tile", -1) + ">\n";
    // Order matters: a wang id refers to a colour by its place here, counted from 1.
    for (const WangColour& c : set.colours) {
      out += "   <wangcolor" + xml_attribute("name", c.name) +
             xml_attribute("color", hex_colour(c.colour)) + xml_attribute("tile", c.tile) +
             xml_attribute("probability", 1) + "/>\n";
    }
    for (const WangTile& t : set.tiles) {
      out += "   <wangtile" + xml_attribute("tileid", t.tile) +
             xml_attribute("wangid", wang_id(t.wang)) + "/>\n";
    }
    out += "  </wangset>\n";
  }
  return out + " </wangsets>\n";
}

std::string tsx_animation(const std::vector<TileFrame>& frames) {
  if (frames.empty()) return {};
  std::string out = "  <animation>\n";
  for (const TileFrame& f : frames) {
    out += "   <frame" + xml_attribute("tileid", f.tile) +
           xml_attribute("duration", f.duration_ms) + "/>\n";
  }
  return out + "  </animation>\n";
}

}  // namespace mox
