#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "formats/picture.h"

namespace mox {

// A PNG read a band of rows at a time, so that a large picture need never
// be in memory whole: only the band asked for. Palette pictures of any bit
// depth come indexed with their palette and transparency, all others as
// eight-bit RGBA. An interlaced picture, whose rows come in several passes,
// is read whole at the first band. Never throws on bad data: a failure
// sets error(). The size limits of png_read.h hold.
class PngBands {
 public:
  // From the file's current place, or from bytes in memory, which must
  // outlive this.
  explicit PngBands(std::FILE* file);
  explicit PngBands(std::span<const uint8_t> bytes);
  ~PngBands();
  PngBands(const PngBands&) = delete;
  PngBands& operator=(const PngBands&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int width() const;
  int height() const;
  bool indexed() const;

  // The next `count` rows into `band` (width by count, with the palette);
  // after the last row, the rest of the file is checked too. False on bad
  // data or when the picture has fewer rows left.
  bool read(int count, Picture& band);
  bool skip(int count);

  struct State;

 private:
  void start();
  void fail();
  std::unique_ptr<State> s_;
  std::string error_;
};

}  // namespace mox
