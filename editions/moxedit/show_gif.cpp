#include "editions/moxedit/show_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace mox {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// DGifCloseFile frees the decoder whatever state an error left it in.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

int read_from_file(GifFileType* gif, GifByteType* buffer, int length) {
  if (length <= 0) return 0;
  auto* f = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), f));
}

// giflib looks at the first three bytes only; the version is checked here.
bool supported_version(std::FILE* f) {
  char stamp[6];
  if (std::fread(stamp, 1, sizeof stamp, f) != sizeof stamp) return false;
  if (std::fseek(f, 0, SEEK_SET) != 0) return false;
  return std::memcmp(stamp, "GIF87a", 6) == 0 || std::memcmp(stamp, "GIF89a", 6) == 0;
}

// Skips the extensions before the first image descriptor. False at a read
// error or when the file ends without a picture.
bool find_first_image(GifFileType* gif) {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return true;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
  }
}

// Puts decoded rows on the screen. Only the columns and rows that can land
// on the screen are drawn; the screen clips them further to its view.
class RowPainter {
 public:
  RowPainter(Screen& screen, int mode, int left, int top, int width)
      : screen_(screen),
        mode_(mode),
        left_(left),
        top_(top),
        first_(std::max(0, -left)),
        end_(std::min(width, Screen::kWidth - left)) {}

  void paint(int row, const std::vector<GifPixelType>& pixels) {
    const int y = top_ + row;
    if (y < 0 || y >= Screen::kHeight) return;
    for (int c = first_; c < end_; ++c) screen_.draw_point(mode_, pixels[c], left_ + c, y);
  }

 private:
  Screen& screen_;
  int mode_;
  int left_;
  int top_;
  int first_;
  int end_;
};

struct Pass {
  int start;
  int step;
};
constexpr Pass kSequential[] = {{0, 1}};
constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

int show_gif(Screen& screen, int mode, int x, int y, const std::filesystem::path& file) {
  FileHandle f(open_regular_for_reading(file));
  if (!f) return kGifNotOpened;
  if (!supported_version(f.get())) return kGifNotGif;

  int error = 0;
  GifHandle gif(DGifOpen(f.get(), read_from_file, &error));
  if (!gif) return error == D_GIF_ERR_NOT_GIF_FILE ? kGifNotGif : kGifDataError;
  if (!find_first_image(gif.get())) return kGifDataError;
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return kGifDataError;

  const GifImageDesc& desc = gif->Image;
  const long width = desc.Width, height = desc.Height;
  if (width <= 0 || height <= 0) return kGifDataError;
  if (width > kGifMaxWidth || width * height > kGifMaxPixels) return kGifDataError;

  std::vector<GifPixelType> row_pixels(static_cast<size_t>(width));
  RowPainter painter(screen, mode, x + desc.Left, y + desc.Top, static_cast<int>(width));
  const auto passes =
      desc.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kSequential);
  for (const Pass& pass : passes) {
    for (long row = pass.start; row < height; row += pass.step) {
      if (DGifGetLine(gif.get(), row_pixels.data(), static_cast<int>(width)) == GIF_ERROR) {
        return kGifDataError;
      }
      painter.paint(static_cast<int>(row), row_pixels);
    }
  }
  return kGifDrawn;
}

}  // namespace mox
