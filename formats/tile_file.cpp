#include "formats/tile_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace mox {

namespace {

constexpr uint8_t kBlockMark = 0xFD;
constexpr size_t kLengthAt = 5;

int word_at(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

void put_word(uint8_t* at, int word) {
  at[0] = static_cast<uint8_t>(word & 0xFF);
  at[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
}

}  // namespace

TileFileBytes encode_tile(const Tile& tile) {
  TileFileBytes bytes{};
  bytes[0] = kBlockMark;
  put_word(&bytes[kLengthAt], static_cast<int>(kTileBlockBytes));
  put_word(&bytes[kBlockFileHeaderBytes], kTileSize - 1);
  put_word(&bytes[kBlockFileHeaderBytes + 2], kTileSize - 1);
  std::copy(tile.indexes.begin(), tile.indexes.end(), bytes.begin() + kBlockFileHeaderBytes + 4);
  return bytes;
}

TileDecode decode_tile(std::span<const uint8_t> bytes, TileImage& block) {
  if (bytes.size() < kBlockFileHeaderBytes) return TileDecode::TooShort;
  const size_t length = static_cast<size_t>(word_at(bytes, kLengthAt));
  if (length > block.size()) return TileDecode::Oversized;
  const auto data = bytes.subspan(kBlockFileHeaderBytes);
  if (data.size() < length) return TileDecode::TooShort;
  std::copy_n(data.begin(), length, block.begin());
  // Anything but a 40 by 40 block would be drawn as some other shape.
  if (word_at(block, 0) != kTileSize - 1 || word_at(block, 2) != kTileSize - 1) {
    return TileDecode::NotATile;
  }
  return TileDecode::Ok;
}

TileDecode decode_whole_tile(std::span<const uint8_t> bytes, Tile& pixels) {
  TileImage block{};
  TileDecode state = decode_tile(bytes, block);
  // The editors take a shorter length word's data over an older tile; on
  // its own such a file holds only part of a tile.
  if (state == TileDecode::Ok && static_cast<size_t>(word_at(bytes, kLengthAt)) < kTileBlockBytes) {
    state = TileDecode::TooShort;
  }
  if (state == TileDecode::Ok) pixels = block_tile(block);
  return state;
}

std::string tile_file_name(const std::string& name) {
  // Trailing blanks are no part of the file name: the catalogue pads names
  // with blanks and its upkeep looks for the file without them, so a tile
  // saved as "A " must be A.mox or the next start would drop it.
  const size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return "";
  const std::string_view stem(name.data(), end + 1);
  if (stem.find('/') != stem.npos || stem.find('\0') != stem.npos) return "";
  std::string file;
  file.reserve(stem.size() + std::char_traits<char>::length(kTileExtension));
  file.append(stem).append(kTileExtension);
  return file;
}

std::string find_tile_file(const Files& files, const std::string& name) {
  const std::string file = tile_file_name(name);
  return file.empty() ? file : files.find(file);
}

TileRead read_tile(const Files& files, const std::string& name) {
  TileRead r;
  r.file = find_tile_file(files, name);
  if (r.file.empty()) {
    r.file = name + kTileExtension;
    return r;
  }
  if (!files.opens_for_reading(r.file)) return r;
  const std::vector<uint8_t> bytes =
      files.read_start(r.file, kBlockFileHeaderBytes + std::tuple_size_v<TileImage>);
  r.state = decode_whole_tile(bytes, r.pixels);
  return r;
}

TileDecode read_tile_over(const Files& files, const std::string& file, TileImage& block) {
  return decode_tile(files.read_start(file, kBlockFileHeaderBytes + block.size()), block);
}

bool write_tile(const Files& files, const std::string& file, const Tile& tile, TotalBound total) {
  return files.write_whole_keeping_version(file, encode_tile(tile), total);
}

std::string describe(TileDecode result) {
  switch (result) {
    case TileDecode::Ok:
      return "ok";
    case TileDecode::Missing:
      return "missing";
    case TileDecode::TooShort:
      return "damaged: too short";
    case TileDecode::Oversized:
      return "damaged: oversized length word";
    case TileDecode::NotATile:
      return "damaged: header not 39 by 39";
  }
  return "damaged";
}

}  // namespace mox
