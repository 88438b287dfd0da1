#include "editions/moxedit/show_gif.h"

#include <algorithm>

#include "formats/gif_picture.h"

namespace mox {

namespace {

// Puts decoded rows on the screen. Only the columns and rows that can land
// on the screen are drawn; the screen clips them further to its view.
class RowPainter : public GifRowSink {
 public:
  RowPainter(Screen& screen, int mode, int x, int y) : screen_(screen), mode_(mode), x_(x), y_(y) {}

  void start(const GifImage& image) override {
    left_ = x_ + image.left;
    top_ = y_ + image.top;
    first_ = std::max(0, -left_);
    end_ = std::min(image.width, Screen::kWidth - left_);
  }

  // The rows handed out so far, drawn or not.
  int rows() const { return rows_; }

  void row(int row, std::span<const uint8_t> pixels) override {
    ++rows_;
    const int y = top_ + row;
    if (y < 0 || y >= Screen::kHeight) return;
    for (int c = first_; c < end_; ++c) screen_.draw_point(mode_, pixels[c], left_ + c, y);
  }

 private:
  Screen& screen_;
  int mode_;
  int x_;
  int y_;
  int left_ = 0;
  int top_ = 0;
  int first_ = 0;
  int end_ = 0;
  int rows_ = 0;
};

}  // namespace

int show_gif(Screen& screen, int mode, int x, int y, const std::filesystem::path& file) {
  int rows_decoded = 0;
  return show_gif(screen, mode, x, y, file, rows_decoded);
}

int show_gif(Screen& screen, int mode, int x, int y, const std::filesystem::path& file,
             int& rows_decoded) {
  RowPainter painter(screen, mode, x, y);
  const GifStatus status = decode_gif_file(file, painter);
  rows_decoded = painter.rows();
  switch (status) {
    case GifStatus::Decoded:
      return kGifDrawn;
    case GifStatus::NotOpened:
      return kGifNotOpened;
    case GifStatus::NotGif:
      return kGifNotGif;
    case GifStatus::DataError:
      break;
  }
  return kGifDataError;
}

}  // namespace mox
