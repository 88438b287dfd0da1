/*
 * Reads a sheet's PNG strictly downwards in bands and can feed every row to a digest on the way.
 * band() and finish() both use pass_to() to get over the rows between, and next_y_ records how far
 * the stream has come.
 */
#include "moxtool/sheet_bands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "moxtool/errors.h"
#include "platform/files.h"

namespace mox::tool {

namespace {

std::FILE* open_picture(const std::filesystem::path& path) {
  std::FILE* f = open_regular_for_reading(path);
  if (!f) {
    throw WorkError(path.string() + ": cannot open: " +
                    (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
  }
  // Large reads: a sheet may be tens of megabytes.
  std::setvbuf(f, nullptr, _IOFBF, size_t{1} << 18);
  return f;
}

}  // namespace

SheetBands::SheetBands(const std::filesystem::path& file, bool digest)
    : file_(file), stream_(open_picture(file), std::fclose), digest_on_(digest) {
  png_ = std::make_unique<PngBands>(stream_.get());
  if (!png_->ok()) throw WorkError(file_.string() + ": " + png_->error());
}

// Without a digest the rows are skipped and `into` is left alone.
void SheetBands::read(int rows, Picture& into) {
  const bool ok = digest_on_ ? png_->read(rows, into) : png_->skip(rows);
  if (!ok) throw WorkError(file_.string() + ": " + png_->error());
  if (digest_on_) digest_.add_band(into);
  next_y_ += rows;
}

void SheetBands::pass_to(int y) {
  // Rows between the bands only go into the digest: a few at a time.
  constexpr int kRowsAtOnce = 64;
  while (next_y_ < y) read(std::min(kRowsAtOnce, y - next_y_), passed_);
}

// The reference is to a buffer that the next call overwrites.
const Picture& SheetBands::band(int y, int rows) {
  pass_to(y);
  if (!png_->read(rows, band_)) throw WorkError(file_.string() + ": " + png_->error());
  if (digest_on_) digest_.add_band(band_);
  next_y_ += rows;
  return band_;
}

std::string SheetBands::finish() {
  if (!digest_on_) return "";
  // The digest covers the whole picture, so the rows below the last band must go in first.
  pass_to(height());
  return digest_.text(width(), height());
}

}  // namespace mox::tool
