#pragma once

// What each byte-level fuzz harness does with one input: a reader called on
// the bytes in memory, with no editor and no files, and the checks of what
// the reader promises afterwards. Shared with the regression tests that
// replay every input a harness ever broke on; header-only so that the tests
// compile it with their own compiler and sanitizers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "formats/gif_picture.h"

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
    if (image.width > kGifMaxWidth ||
        static_cast<long>(image.width) * image.height > kGifMaxPixels) {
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

}  // namespace mox::fuzz
