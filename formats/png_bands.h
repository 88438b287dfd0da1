#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "formats/picture.h"

namespace mox {

// A PNG read from a file a band of rows at a time, so that a large picture
// is never in memory whole: only the band asked for. Palette pictures come
// indexed with their palette and transparency, all others as eight-bit
// RGBA, as read_png gives them. An interlaced picture, whose rows come in
// several passes, is read whole at the first band. Never throws on bad
// data: a failure sets error().
class PngBands {
 public:
  explicit PngBands(std::FILE* file);
  ~PngBands();
  PngBands(const PngBands&) = delete;
  PngBands& operator=(const PngBands&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int width() const;
  int height() const;
  bool indexed() const;

  // The next `count` rows into `band` (width by count, with the palette).
  // False on bad data or when the picture has fewer rows left.
  bool read(int count, Picture& band);
  bool skip(int count);

  struct State;

 private:
  std::unique_ptr<State> s_;
  std::string error_;
};

}  // namespace mox
