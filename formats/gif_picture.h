#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace mox {

// How decoding a GIF picture ended. Only DataError can come after rows have
// been handed out; the other failures hand out nothing.
enum class GifStatus {
  Decoded,    // every row of the first picture was handed out
  NotOpened,  // the file could not be opened as a regular file
  NotGif,     // neither "GIF87a" nor "GIF89a" at the start
  DataError,  // damaged, cut short, without a picture, or too large
};

// Pictures of more pixels than this are refused before any row is handed
// out, so that a forged header cannot keep the decoder busy for long. Any
// width the format can give (a 16-bit field) is taken: the one row buffer
// then stays under 64 KB.
constexpr long kGifMaxPixels = 64L * 1024 * 1024;

// The first picture's place on the GIF's logical screen, and its size.
struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Receives a picture: first its place, then its rows of colour indexes.
// An interlaced picture's rows come in the order of its four passes; `y` is
// always the row's number within the picture.
class GifRowSink {
 public:
  virtual ~GifRowSink() = default;
  virtual void start(const GifImage& image) = 0;
  virtual void row(int y, std::span<const uint8_t> pixels) = 0;
};

// Decodes the first picture of a GIF87a or GIF89a file, row by row, so that
// memory grows with the picture's width only. Colour tables are not read.
GifStatus decode_gif_file(const std::filesystem::path& file, GifRowSink& sink);

// The same for a GIF held in memory.
GifStatus decode_gif_bytes(std::span<const uint8_t> bytes, GifRowSink& sink);

}  // namespace mox
