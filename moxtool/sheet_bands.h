#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/png_bands.h"
#include "moxtool/sheet_digest.h"

namespace mox::tool {

// A sheet's picture read from top to bottom a band of rows at a time, so
// that only one band is in memory however large the sheet; with `digest`,
// every row, the ones between the bands too, goes into the picture's
// digest. WorkError naming the file on bad data.
class SheetBands {
 public:
  SheetBands(const std::filesystem::path& file, bool digest);
  int width() const { return png_->width(); }
  int height() const { return png_->height(); }
  bool indexed() const { return png_->indexed(); }

  // The rows from y on; y is past the rows read before.
  const Picture& band(int y, int rows);
  // Reads to the end; the digest, or "" without one.
  std::string finish();

 private:
  void read(int rows, Picture& into);
  void pass_to(int y);
  std::filesystem::path file_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_;
  std::unique_ptr<PngBands> png_;
  bool digest_on_ = false;
  PixelDigest digest_;
  Picture band_;
  Picture passed_;
  int next_y_ = 0;
};

}  // namespace mox::tool
