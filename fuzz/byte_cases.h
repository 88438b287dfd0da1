#pragma once

// What each byte-level fuzz harness does with one input: a reader called on
// the bytes in memory, with no editor and no files, and the checks of what
// the reader promises afterwards. Shared with the regression tests that
// replay every input a harness ever broke on; header-only so that the tests
// compile it with their own compiler and sanitizers.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/catalogue.h"
#include "formats/gif_picture.h"
#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "platform/directory.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace mox::fuzz {

// Where a harness found a reader doing what it must never do.
[[noreturn]] inline void broken_reader(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// The rows of a picture of `height` rows in the order they are stored: top
// to bottom, or the four passes of an interlaced picture. Walked one row at
// a time, so that a forged height costs no memory.
class GifRowOrder {
 public:
  GifRowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) { settle(); }
  bool done() const { return pass_ >= passes(); }
  int row() const { return row_; }
  void next() {
    row_ += interlaced_ ? kSteps[pass_] : 1;
    settle();
  }

 private:
  static constexpr int kStarts[] = {0, 4, 2, 1};
  static constexpr int kSteps[] = {8, 8, 4, 2};
  int passes() const { return interlaced_ ? 4 : 1; }
  // Moves on to the next pass that has a row left.
  void settle() {
    while (pass_ < passes() && row_ >= height_) {
      if (++pass_ < passes()) row_ = kStarts[pass_];
    }
  }
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

// Checks the rows a GIF decode hands out: one start with a size within the
// bounds, then rows of that width in one of the two stored orders.
class CheckedGifSink final : public GifRowSink {
 public:
  void start(const GifImage& image) override {
    if (started_) broken_reader("a second start");
    started_ = true;
    image_ = image;
    if (image.width <= 0 || image.height <= 0) broken_reader("an empty picture started");
    if (static_cast<long>(image.width) * image.height > kGifMaxPixels) {
      broken_reader("a picture beyond the bounds started");
    }
    sequential_ = GifRowOrder(image.height, false);
    interlaced_ = GifRowOrder(image.height, true);
  }

  void row(int y, std::span<const uint8_t> pixels) override {
    if (!started_) broken_reader("a row before the start");
    if (pixels.size() != static_cast<size_t>(image_.width)) broken_reader("a row of another width");
    // Either order may still hold; a row that fits neither is out of place.
    in_sequence_ = in_sequence_ && !sequential_.done() && sequential_.row() == y;
    in_passes_ = in_passes_ && !interlaced_.done() && interlaced_.row() == y;
    if (!in_sequence_ && !in_passes_) broken_reader("a row out of the stored order");
    if (in_sequence_) sequential_.next();
    if (in_passes_) interlaced_.next();
    // Reading both ends lets the sanitizers see a row that is not all there.
    checksum_ += pixels.front() + pixels.back();
  }

  bool started() const { return started_; }
  // Whether every row came, in one of the orders.
  bool complete() const {
    return (in_sequence_ && sequential_.done()) || (in_passes_ && interlaced_.done());
  }

 private:
  bool started_ = false;
  GifImage image_;
  GifRowOrder sequential_{0, false};
  GifRowOrder interlaced_{0, true};
  bool in_sequence_ = true;
  bool in_passes_ = true;
  unsigned checksum_ = 0;
};

// The GIF cutter's decoder on the input bytes, read through giflib's input
// callback from memory.
inline void gif_bytes_case(std::span<const uint8_t> input) {
  CheckedGifSink sink;
  const GifStatus status = decode_gif_bytes(input, sink);
  const bool stamped = input.size() >= 6 && (std::memcmp(input.data(), "GIF87a", 6) == 0 ||
                                             std::memcmp(input.data(), "GIF89a", 6) == 0);
  switch (status) {
    case GifStatus::NotOpened:
      broken_reader("bytes in memory reported as a file that cannot be opened");
    case GifStatus::NotGif:
      if (stamped) broken_reader("a GIF stamp reported as no GIF");
      if (sink.started()) broken_reader("rows handed out from no GIF");
      return;
    case GifStatus::DataError:
      if (!stamped) broken_reader("no GIF stamp, yet not reported as no GIF");
      return;
    case GifStatus::Decoded: {
      if (!stamped) broken_reader("decoded without a GIF stamp");
      if (!sink.started()) broken_reader("decoded without a picture");
      if (!sink.complete()) broken_reader("decoded, yet rows are missing");
      return;
    }
  }
  broken_reader("an unknown status");
}

// Tile files: the reader on the input as a file's bytes, into a block that
// holds other bytes before. A tile read is a 40 by 40 tile or a clean error
// that leaves the block alone; what it reads writes back the same.
inline void tile_bytes_case(std::span<const uint8_t> input) {
  TileImage block;
  block.fill(0xA5);
  const TileImage before = block;
  switch (decode_tile(input, block)) {
    case TileDecode::Ok: {
      if (block[0] != 39 || block[1] != 0 || block[2] != 39 || block[3] != 0) {
        broken_reader("a tile read whose block is not 40 by 40");
      }
      const Tile tile = block_tile(block);
      TileImage back{};
      if (decode_tile(encode_tile(tile), back) != TileDecode::Ok || block_tile(back) != tile) {
        broken_reader("a tile read does not write back the same");
      }
      break;
    }
    case TileDecode::TooShort:
    case TileDecode::Oversized:
      if (block != before) broken_reader("a failed tile read changed the block");
      break;
    case TileDecode::NotATile:
      if (block[0] == 39 && block[1] == 0 && block[2] == 39 && block[3] == 0) {
        broken_reader("a 40 by 40 block refused as no tile");
      }
      break;
    default:
      broken_reader("an unknown tile result");
  }
  if (input.size() < kBlockFileHeaderBytes && decode_tile(input, block) != TileDecode::TooShort) {
    broken_reader("a file shorter than its header read as more than too short");
  }
  // The input's first bytes as a typed name: its file name keeps to the
  // working directory.
  const std::string name(input.begin(), input.begin() + std::min<size_t>(input.size(), 12));
  const std::string file = tile_file_name(name);
  if (!file.empty()) {
    const size_t stem = file.size() - std::strlen(kTileExtension);
    if (file.size() <= std::strlen(kTileExtension) ||
        file.compare(stem, std::string::npos, kTileExtension) != 0 ||
        file.find('/') != std::string::npos || file.find('\0') != std::string::npos ||
        file[stem - 1] == ' ' || name.compare(0, stem, file, 0, stem) != 0) {
      broken_reader("a tile name gave a file name outside the rules");
    }
  }
}

// The order of an exchange sort of neighbouring records, which moves a
// record only past a strictly greater name: the slow reference.
inline void exchange_sort(std::vector<CatalogueRecord>& records) {
  for (size_t end = records.size(); end > 1; --end) {
    for (size_t k = 0; k + 1 < end; ++k) {
      if (name_before(records[k + 1], records[k])) std::swap(records[k], records[k + 1]);
    }
  }
}

// The same order for longer catalogues at less cost: sorted by name and
// then by first position, which makes any sort stable.
inline void stable_by_position(std::vector<CatalogueRecord>& records) {
  std::vector<std::pair<CatalogueRecord, size_t>> numbered;
  numbered.reserve(records.size());
  for (size_t k = 0; k < records.size(); ++k) numbered.emplace_back(records[k], k);
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
    const int order = std::memcmp(a.first.data(), b.first.data(), kNameFieldBytes);
    return order != 0 ? order < 0 : a.second < b.second;
  });
  for (size_t k = 0; k < records.size(); ++k) records[k] = numbered[k].first;
}

// The catalogue: its records read from the input, checked against a
// directory listing made of the input's own names (every third one not a
// regular file, some in other letter case), then sorted. A sorted catalogue
// is sorted, holds only records of the input, is what the exchange sort
// gives, and sorting it again changes nothing.
inline void catalogue_bytes_case(std::span<const uint8_t> input) {
  std::vector<CatalogueRecord> records = parse_records(input);
  if (records.size() != input.size() / kRecordBytes) broken_reader("records lost or made up");
  const std::vector<uint8_t> whole = records_bytes(records);
  if (!std::equal(whole.begin(), whole.end(), input.begin())) broken_reader("records changed");
  std::vector<DirectoryEntry> listing = {{"A.mox", true}, {"moxidx.dat", true}, {"DIR.mox", false}};
  std::vector<std::string> files(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const std::string name = record_name(records[k]);
    if (name.size() > kNameFieldBytes || (!name.empty() && name.back() == ' ')) {
      broken_reader("a record name with its padding or too long");
    }
    if (record_palette(records[k]) != static_cast<int16_t>(records[k][8] | records[k][9] << 8)) {
      broken_reader("a record's palette number misread");
    }
    files[k] = tile_file_name(name);
    std::string file = files[k];
    if (file.empty() || k % 2 == 1) continue;
    if (k % 4 == 2) {
      for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    listing.push_back({file, k % 3 != 0});
  }
  const DirectoryIndex index(listing);
  std::vector<CatalogueRecord> kept;
  for (size_t k = 0; k < records.size(); ++k) {
    const DirectoryEntry* found = files[k].empty() ? nullptr : index.find(files[k]);
    if (found != nullptr && found->regular) kept.push_back(records[k]);
  }
  std::vector<CatalogueRecord> sorted = kept;
  sort_records(sorted);
  if (!std::is_sorted(sorted.begin(), sorted.end(), name_before)) broken_reader("not sorted");
  std::vector<CatalogueRecord> reference = kept;
  if (reference.size() <= 16) {
    exchange_sort(reference);
  } else {
    stable_by_position(reference);
  }
  if (sorted != reference) broken_reader("sorted otherwise than the exchange sort");
  if (sort_records(sorted)) broken_reader("sorting a sorted catalogue changed it");
}

// The palette library: the records a start-up and the palette keys read
// (the first, the last whole one and the one after it), read as the library
// reads them (bytes past the end as zeros), put on the display as a palette
// load does, and read back: the display holds six bits a component, and a
// full cycle of the cycled colours restores the first.
inline void palette_bytes_case(std::span<const uint8_t> input) {
  static Screen screen;
  const int records = static_cast<int>(input.size() / kPaletteBytes);
  for (int n : {1, std::max(records, 1), records + 1}) {
    std::array<uint8_t, kPaletteBytes> palette{};
    const size_t first = static_cast<size_t>(n - 1) * kPaletteBytes;
    const size_t have = input.size() > first ? std::min(kPaletteBytes, input.size() - first) : 0;
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(first), have, palette.begin());
    screen.palette_set(palette, 0, 255);
    std::array<uint8_t, kPaletteBytes> shown{};
    screen.palette_get(shown, 0, 255);
    for (size_t i = 0; i < kPaletteBytes; ++i) {
      if (shown[i] != (palette[i] & 63)) {
        broken_reader("the display does not hold the palette's six bits");
      }
    }
    if (n != 1) continue;
    std::array<uint8_t, kPaletteBytes> turning = shown;
    for (int step = 0; step < 26; ++step) {
      screen.palette_rotate(turning, kFirstCycledColour, kLastCycledColour, 1);
      screen.palette_get(turning, 0, 255);
    }
    if (turning != shown) broken_reader("26 cycling steps do not restore the palette");
  }
}

}  // namespace mox::fuzz
