#pragma once

// Tile files laid out byte by byte, apart from the program's own writer, and
// one table of damaged ones that every reader of tile files must refuse.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "formats/tile_file.h"
#include "tile/tile.h"

namespace mox::test {

using Bytes = std::vector<uint8_t>;

// A tile file with the given length word and block header, followed by
// `data` bytes (the 1600 pixels of `t` first, then zeros). The address
// words hold bytes that no reader may take notice of.
inline Bytes tile_file(int length, int width_less_one, int height_less_one, size_t data,
                       const Tile& t) {
  const uint8_t header[] = {0xFD,
                            0x12,
                            0x34,
                            0x56,
                            0x78,
                            static_cast<uint8_t>(length & 0xFF),
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(width_less_one),
                            0,
                            static_cast<uint8_t>(height_less_one),
                            0};
  // Made at its largest and then cut, never grown: GCC 12 warns wrongly
  // (-Warray-bounds) when a short vector grows.
  Bytes b(std::max(sizeof header + t.indexes.size(), 7 + data), 0);
  std::copy(std::begin(header), std::end(header), b.begin());
  std::copy(t.indexes.begin(), t.indexes.end(), b.begin() + sizeof header);
  b.resize(7 + data);
  return b;
}

// The 1611 bytes of a whole tile file as the editors write it: the mark
// 0xFD, two zero address words, the length 1604, then 39, 39 and the pixels.
inline Bytes tile_file_bytes(const Tile& t) {
  const uint8_t header[] = {0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0};
  Bytes b(sizeof header + t.indexes.size());
  std::copy(std::begin(header), std::end(header), b.begin());
  std::copy(t.indexes.begin(), t.indexes.end(), b.begin() + sizeof header);
  return b;
}

struct DamagedTile {
  const char* what;
  Bytes file;
  TileDecode decodes_as;
};

// Tile files damaged in each way, made from `t`. The first of each kind is
// its plainest case, for tests that want one file of a kind.
inline std::vector<DamagedTile> damaged_tile_files(const Tile& t) {
  const Bytes whole = tile_file_bytes(t);
  const auto first = [&](size_t n) { return Bytes(whole.begin(), whole.begin() + n); };
  return {
      {"a truncated tile", first(1000), TileDecode::TooShort},
      {"a length past the buffer", tile_file(1792, 39, 39, 1792, t), TileDecode::Oversized},
      {"a block of another width", tile_file(1604, 99, 15, 1604, t), TileDecode::NotATile},
      {"an empty file", {}, TileDecode::TooShort},
      {"a header cut short", first(6), TileDecode::TooShort},
      {"only the header", first(7), TileDecode::TooShort},
      {"the data one byte short", first(whole.size() - 1), TileDecode::TooShort},
      {"a length one past the buffer", tile_file(1609, 39, 39, 1609, t), TileDecode::Oversized},
      {"the largest length", tile_file(0xFFFF, 39, 39, 0xFFFF, t), TileDecode::Oversized},
      {"a block one column short", tile_file(1604, 38, 39, 1604, t), TileDecode::NotATile},
      {"a block one row short", tile_file(1604, 39, 38, 1604, t), TileDecode::NotATile},
      {"a block one row long", tile_file(1604, 39, 40, 1604, t), TileDecode::NotATile},
  };
}

// The plainest damaged file of a kind.
inline Bytes damaged_tile_file(const Tile& t, TileDecode kind) {
  for (DamagedTile& d : damaged_tile_files(t)) {
    if (d.decodes_as == kind) return std::move(d.file);
  }
  return {};
}

}  // namespace mox::test
