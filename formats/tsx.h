#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/tsx_sets.h"

namespace mox {

// A Tiled tileset file (.tsx) for a sheet of tiles: the geometry Tiled needs
// to cut the picture, and for each tile the custom properties `name` (the
// tile's name) and `palette` (the palette it was drawn in).
struct TilesetTile {
  int id = 0;
  std::string name;
  int palette = 0;  // 0: none given
};

// A tile that shows another tile's colour cycling some steps on, in that
// tile's animation: the custom properties `phase_of` (the tile's name) and
// `phase` (1 to 25). It has no name of its own.
struct TilesetPhase {
  int id = 0;
  std::string of;
  int phase = 0;
};

// A blank place that a tile left keeps that tile's name as the property
// `gone` (and a phase's number as `gone_phase`), so that the tile takes the
// place again when it comes back.
struct TilesetGone {
  int id = 0;
  std::string name;
  int phase = 0;  // 0: the tile itself
};

struct Tileset {
  std::string name;
  int tile_width = 40;
  int tile_height = 40;
  int spacing = 0;
  int margin = 0;
  int tile_count = 0;
  int columns = 0;
  std::string image_source;  // relative to the tileset file
  int image_width = 0;
  int image_height = 0;
  std::vector<TilesetTile> tiles;
  std::vector<TilesetPhase> phases;
  std::vector<TilesetGone> gone;
  // The tileset's property `pixels_digest`: what the picture held when it
  // was written or last taken in (a digest of its pixels' colours);
  // empty when none.
  std::string pixels_digest;
};

std::string write_tsx(const Tileset& tileset);
// The same in three parts, for writing a long tileset as it is made: the
// head (everything but the tiles), each tile, the tail, which carries the
// digest, known only once the picture is written.
std::string tsx_head(const Tileset& tileset);
std::string tsx_tile(const TilesetTile& tile, const TilesetPhase* phase = nullptr,
                     const std::vector<TileFrame>& animation = {},
                     const TilesetGone* gone = nullptr);
std::string tsx_tail(const std::string& pixels_digest = "");

struct TsxReadResult {
  bool ok = false;
  std::string error;
  Tileset tileset;
  // Where the digest's value lies in the text, to be replaced in place.
  size_t digest_at = 0;
  size_t digest_length = 0;
};

// Reads what write_tsx writes and what Tiled writes when it saves such a
// tileset again: unknown elements and attributes are passed over. Never
// throws on bad text.
TsxReadResult read_tsx(std::string_view text);

// The text with the digest's value replaced, all else as it was; the text
// must be one that read_tsx found a digest in.
std::string with_pixels_digest(std::string_view text, const TsxReadResult& read,
                               const std::string& digest);

}  // namespace mox
