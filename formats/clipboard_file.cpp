#include "formats/clipboard_file.h"

#include <vector>

namespace mox {

void write_clipboard(const Files& files, const Tile& tile) {
  files.write_whole(kClipboardFile, encode_tile(tile));
}

std::optional<Tile> read_clipboard(const Files& files) {
  std::vector<uint8_t> bytes;
  try {
    // One byte more than a tile file, so that a longer file is told apart.
    bytes = files.read_start(kClipboardFile, kTileFileBytes + 1);
  } catch (const FileError&) {
    return std::nullopt;
  }
  TileImage block{};
  if (bytes.size() != kTileFileBytes || decode_tile(bytes, block) != TileDecode::Ok) {
    return std::nullopt;
  }
  return block_tile(block);
}

}  // namespace mox
