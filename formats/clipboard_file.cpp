#include "formats/clipboard_file.h"

#include <algorithm>
#include <vector>

namespace mox {

void write_clipboard(const Files& files, const TilePicture& picture) {
  const TileFileBytes bytes = encode_tile(picture);
  files.write_whole(kClipboardFile, bytes);
}

std::optional<TilePicture> read_clipboard(const Files& files) {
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
  TilePicture picture;
  std::copy_n(block.begin() + 4, kTilePixels, picture.begin());
  return picture;
}

}  // namespace mox
