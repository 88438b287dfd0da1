/*
 * Decodes the first picture of a GIF through giflib and hands it to a sink one row at a time. Both
 * entry points check the version stamp, then pass a source pointer and the matching read function
 * to decode, which skips extensions, checks the size, calls start once and then row for each
 * decoded line. The source has to outlive the decode call; the decoder itself is closed on every
 * return.
 */
#include "formats/gif_picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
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

// What is left of a GIF in memory.
struct ByteReader {
  std::span<const uint8_t> rest;
};

// Near the end fewer bytes than asked come back, and 0 once nothing is left; the span moves on by
// what was copied.
int read_from_bytes(GifFileType* gif, GifByteType* buffer, int length) {
  if (length <= 0) return 0;
  auto* reader = static_cast<ByteReader*>(gif->UserData);
  const size_t n = std::min(reader->rest.size(), static_cast<size_t>(length));
  std::memcpy(buffer, reader->rest.data(), n);
  reader->rest = reader->rest.subspan(n);
  return static_cast<int>(n);
}

// giflib looks at the first three bytes only; the version is checked here.
bool supported_version(std::span<const uint8_t> stamp) {
  return stamp.size() >= 6 && (std::memcmp(stamp.data(), "GIF87a", 6) == 0 ||
                               std::memcmp(stamp.data(), "GIF89a", 6) == 0);
}

bool supported_version(std::FILE* f) {
  uint8_t stamp[6];
  if (std::fread(stamp, 1, sizeof stamp, f) != sizeof stamp) return false;
  // giflib reads the stamp again from the start, so the file position has to go back.
  if (std::fseek(f, 0, SEEK_SET) != 0) return false;
  return supported_version(std::span<const uint8_t>(stamp));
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
    // An extension's data comes in sub-blocks, and the next record starts only after the last of
    // them; a null block marks that end.
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
  }
}

struct Pass {
  int start;
  int step;
};
constexpr Pass kSequential[] = {{0, 1}};
// With ten rows the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so each row comes
// once.
constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Decodes from a reader that giflib calls for its input.
GifStatus decode(void* source, InputFunc read, GifRowSink& sink) {
  int error = 0;
  GifHandle gif(DGifOpen(source, read, &error));
  if (!gif) return error == D_GIF_ERR_NOT_GIF_FILE ? GifStatus::NotGif : GifStatus::DataError;
  if (!find_first_image(gif.get())) return GifStatus::DataError;
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return GifStatus::DataError;

  const GifImageDesc& desc = gif->Image;
  const long width = desc.Width, height = desc.Height;
  // The size checks come before start, so a refused picture never reaches the sink.
  if (width <= 0 || height <= 0) return GifStatus::DataError;
  if (width * height > kGifMaxPixels) return GifStatus::DataError;

  sink.start({desc.Left, desc.Top, static_cast<int>(width), static_cast<int>(height)});
  // One buffer serves every row, so a sink has to copy pixels it wants to keep beyond the call.
  std::vector<GifPixelType> pixels(static_cast<size_t>(width));
  const auto passes =
      desc.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kSequential);
  for (const Pass& pass : passes) {
    for (long row = pass.start; row < height; row += pass.step) {
      // giflib delivers lines in file order, so the row number has to come from the pass.
      if (DGifGetLine(gif.get(), pixels.data(), static_cast<int>(width)) == GIF_ERROR) {
        return GifStatus::DataError;
      }
      sink.row(static_cast<int>(row), pixels);
    }
  }
  return GifStatus::Decoded;
}

}  // namespace

GifStatus decode_gif_file(const std::filesystem::path& file, GifRowSink& sink) {
  FileHandle f(open_regular_for_reading(file));
  if (!f) return GifStatus::NotOpened;
  if (!supported_version(f.get())) return GifStatus::NotGif;
  return decode(f.get(), read_from_file, sink);
}

GifStatus decode_gif_bytes(std::span<const uint8_t> bytes, GifRowSink& sink) {
  if (!supported_version(bytes)) return GifStatus::NotGif;
  ByteReader reader{bytes};
  return decode(&reader, read_from_bytes, sink);
}

}  // namespace mox
