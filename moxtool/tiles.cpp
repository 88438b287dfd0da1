/*
 * Checks what commands are given and loads what they work on. Bad words on the command line become
 * a UsageError, and missing or damaged files a WorkError that names the file or record. load_tile
 * joins a tile's pixels with its palette, and enlarged_row then turns such pixels into picture
 * rows.
 */
#include "moxtool/tiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "moxtool/command_line.h"
#include "moxtool/errors.h"

namespace mox::tool {

std::string checked_tile_name(const std::string& typed) {
  const auto name = tile_name(typed);
  if (!name) {
    throw UsageError("'" + printable(typed) +
                     "' is not a tile name (1 to 8 letters, digits, blanks or ! \" # $ % & ' ( ) "
                     "* + , -)");
  }
  return *name;
}

std::string tile_state(const Files& files, const TileRead& read) {
  struct stat st;
  const std::string path = files.path(read.file).string();
  // lstat sees the link itself and stat follows it; only ELOOP tells a loop from a link to
  // nothing. The order matters, since errno means something only after stat has failed.
  if (read.state == TileDecode::Missing && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::stat(path.c_str(), &st) != 0 && errno == ELOOP) {
    return "a loop of links";
  }
  return describe(read.state);
}

LoadedTile load_tile(const Tool& tool, const Catalogue& catalogue, const std::string& name,
                     std::optional<int> palette) {
  LoadedTile tile;
  tile.name = name;
  const CatalogueEntry* entry = catalogue.find(name);
  const TileRead read = read_tile(tool.files, name);
  const std::string state = tile_state(tool.files, read);
  // "No such tile" needs a missing file, no record and no loop of links. A catalogued tile without
  // its file gets the message below instead.
  if (read.state == TileDecode::Missing && !entry && state == describe(read.state)) {
    throw WorkError(name + ": no such tile (no " + read.file + " and not in the catalogue)");
  }
  if (read.state != TileDecode::Ok) throw WorkError(read.file + ": " + state);
  tile.pixels = read.pixels;
  // A given palette wins without a look at the record, so a tile with a bad catalogued number can
  // still be loaded. The number is not checked here.
  if (palette) {
    tile.palette = *palette;
  } else if (entry) {
    tile.palette = checked_palette(*entry);
  } else {
    throw WorkError(name +
                    ": not in the catalogue, so its palette is unknown; give it with "
                    "--palette N");
  }
  return tile;
}

Catalogue required_catalogue(const Tool& tool) {
  Catalogue c = read_catalogue(tool.files);
  if (!c.exists) throw WorkError(tool.files.path("moxidx.dat").string() + ": no catalogue");
  return c;
}

int checked_palette(const CatalogueEntry& e) {
  // read_catalogue passes numbers on as they stand, so the range is checked where one is used.
  if (e.palette < kFirstPaletteNumber || e.palette > kLastPaletteNumber) {
    throw WorkError("moxidx.dat: record " + std::to_string(e.record) + " (" + printable(e.name) +
                    ") has palette " + std::to_string(e.palette) + ", not one from 1 to 100");
  }
  return e.palette;
}

std::optional<int> palette_option(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return parse_number(*value, kFirstPaletteNumber, kLastPaletteNumber, "--palette");
}

std::vector<uint8_t> read_user_file(const std::filesystem::path& path, size_t max_bytes) {
  std::FILE* f = open_regular_for_reading(path);
  if (!f) {
    // Directories, pipes and devices are refused with EINVAL.
    throw WorkError(path.string() + ": cannot open: " +
                    (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Checked after each piece, so memory passes the limit by at most one buffer. With a limit of
    // 100000, the first 65536 bytes pass and a second full piece makes 131072, which is refused;
    // exactly max_bytes is accepted.
    if (bytes.size() > max_bytes) {
      std::fclose(f);
      throw WorkError(path.string() + ": too large");
    }
  }
  // fread gives 0 both at the end and on an error, and ferror must be asked before the file is
  // closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw WorkError(path.string() + ": cannot read");
  return bytes;
}

std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Bytes from 128 up are caught whether char is signed (below 32) or not (above 126).
    if (c < 32 || c > 126) c = '?';
  }
  return out;
}

void enlarged_row(const Tile& tile, int scale, int columns, int y, uint8_t* row) {
  // At scale 3, row 7 comes from the tile's row 2; the remainder starts the tile again for each
  // repeat downwards. scale must be at least 1, and row must hold kTileSize * scale * columns
  // bytes.
  const uint8_t* source =
      tile.indexes.data() + static_cast<size_t>((y / scale) % kTileSize) * kTileSize;
  uint8_t* out = row;
  for (int x = 0; x < kTileSize; ++x) {
    std::memset(out, source[x], static_cast<size_t>(scale));
    out += scale;
  }
  const size_t one = static_cast<size_t>(kTileSize) * static_cast<size_t>(scale);
  // Only the first repeat is drawn pixel by pixel; the others copy it, and one column copies
  // nothing.
  for (int c = 1; c < columns; ++c) std::memcpy(row + one * static_cast<size_t>(c), row, one);
}

}  // namespace mox::tool
