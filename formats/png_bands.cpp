/*
 * Decodes a PNG in bands of rows through libpng. The constructors note the source and call start,
 * which checks the signature, reads the header and copies the palette; read then hands out rows
 * from next_row on, and skip reads bands and drops them. libpng errors store a message in State
 * and jump back to the helper that made the call, which returns false so that fail can set error_.
 * Once error_ is set, read refuses all further work.
 */
#include "formats/png_bands.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "formats/png_read.h"

namespace mox {

// libpng leaves by longjmp on errors, so the functions that call it hold
// only plain data; everything with a destructor lives outside them.
struct PngBands::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[160] = {};
  // Where the bytes come from: a file, or bytes in memory.
  std::FILE* file = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 next_row = 0;
  bool indexed = false;
  bool interlaced = false;
  size_t row_bytes = 0;
  std::vector<Rgba8> palette;
  std::vector<uint8_t> whole;  // an interlaced picture, read at once
};

namespace {

using State = PngBands::State;

void on_error(png_structp png, png_const_charp text) {
  auto* s = static_cast<State*>(png_get_error_ptr(png));
  // The text is copied into State, which outlives the jump; it is cut to 159 characters. libpng
  // requires that an error handler does not return.
  std::snprintf(s->message, sizeof s->message, "%s", text);
  png_longjmp(png, 1);
}

// Replaces libpng's default, which would print warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<State*>(png_get_io_ptr(png));
  if (s->file) {
    if (std::fread(out, 1, length, s->file) != length) png_error(png, "the file ends early");
    return;
  }
  // Written as a subtraction so that a huge length cannot overflow a sum. It cannot wrap, because
  // start has made sure of at least 8 bytes and at never passes size.
  if (length > s->size - s->at) png_error(png, "the file ends early");
  std::memcpy(out, s->data + s->at, length);
  s->at += length;
}

bool read_header(State& s, png_color* colours, int& colour_count, png_byte* alpha,
                 int& alpha_count) {
  // A jump target is valid only while the function that set it is running, so read_header,
  // read_rows and read_image each set their own.
  if (setjmp(png_jmpbuf(s.png))) return false;
  // Must precede png_read_info, so that libpng itself refuses a longer side when it meets the
  // header.
  png_set_user_limits(s.png, kPngMaxSide, kPngMaxSide);
  png_read_info(s.png, s.info);
  s.width = png_get_image_width(s.png, s.info);
  s.height = png_get_image_height(s.png, s.info);
  // The product is formed in size_t, as 32 bits could overflow. 8192 by 4096 is exactly the limit
  // and passes; one more row is refused.
  if (static_cast<size_t>(s.width) * s.height > kPngMaxPixels) {
    png_error(s.png, "the picture is too large");
  }
  s.indexed = png_get_color_type(s.png, s.info) == PNG_COLOR_TYPE_PALETTE;
  s.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
  if (s.indexed) {
    png_colorp c = nullptr;
    if (png_get_PLTE(s.png, s.info, &c, &colour_count) != 0) {
      colour_count = std::min(colour_count, 256);
      // The colours and alphas are copied because the pointers lead into memory owned by the info
      // struct.
      std::memcpy(colours, c, sizeof(png_color) * static_cast<size_t>(colour_count));
    }
    png_bytep a = nullptr;
    if (png_get_tRNS(s.png, s.info, &a, &alpha_count, nullptr) != 0 && a) {
      alpha_count = std::min(alpha_count, 256);
      std::memcpy(alpha, a, static_cast<size_t>(alpha_count));
    } else {
      alpha_count = 0;
    }
    // Spreads indexes of 1, 2 or 4 bits to one byte each, without scaling them.
    png_set_packing(s.png);
  } else {
    // These steps bring every other kind to R G B A: small grey depths grow to 8 bits and a
    // transparent colour becomes alpha, 16 bits drop to 8, grey becomes RGB, and pictures still
    // without alpha get 255.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  }
  if (s.interlaced) png_set_interlace_handling(s.png);
  // Applies the transformations asked for above, so they must all come before it; only afterwards
  // does the row size describe the converted rows.
  png_read_update_info(s.png, s.info);
  s.row_bytes = png_get_rowbytes(s.png, s.info);
  // The buffers in read are sized from row_bytes, and Picture::colour_at counts on one or four
  // bytes a pixel with no padding.
  if (s.row_bytes != static_cast<size_t>(s.width) * (s.indexed ? 1 : 4)) {
    png_error(s.png, "unexpected row layout");
  }
  return true;
}

// The rows, and after the last row the end of the file, so that a file cut
// short after its pixels is found out too.
bool read_rows(State& s, png_bytepp rows, png_uint_32 count, bool last) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_rows(s.png, rows, nullptr, count);
  if (last) png_read_end(s.png, nullptr);
  return true;
}

bool read_image(State& s, png_bytepp rows) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_image(s.png, rows);
  png_read_end(s.png, nullptr);
  return true;
}

std::vector<png_bytep> row_pointers(uint8_t* pixels, size_t row_bytes, size_t count) {
  std::vector<png_bytep> rows(count);
  for (size_t y = 0; y < count; ++y) rows[y] = pixels + y * row_bytes;
  return rows;
}

}  // namespace

PngBands::PngBands(std::FILE* file) : s_(std::make_unique<State>()) {
  s_->file = file;
  start();
}

PngBands::PngBands(std::span<const uint8_t> bytes) : s_(std::make_unique<State>()) {
  s_->data = bytes.data();
  s_->size = bytes.size();
  start();
}

void PngBands::start() {
  uint8_t signature[8];
  bool is_png = false;
  if (s_->file) {
    is_png = std::fread(signature, 1, 8, s_->file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
  } else {
    is_png = s_->size >= 8 && png_sig_cmp(s_->data, 0, 8) == 0;
    // The signature counts as consumed, just as fread has moved the file past it;
    // png_set_sig_bytes tells libpng so.
    s_->at = 8;
  }
  if (!is_png) {
    error_ = "not a PNG picture";
    return;
  }
  s_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s_.get(), on_error, on_warning);
  if (s_->png) s_->info = png_create_info_struct(s_->png);
  if (!s_->png || !s_->info) {
    error_ = "out of memory";
    return;
  }
  png_set_read_fn(s_->png, s_.get(), on_read);
  png_set_sig_bytes(s_->png, 8);
  // Only the pixels, the palette and its transparency are used. libpng
  // takes memory for the other chunks as long as their length field says,
  // even far past the end of the file (an oversized chunk is only a
  // warning), so they are passed over unread instead.
  static const png_byte kUnused[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0"
      "sRGB\0sTER\0tEXt\0tIME\0zTXt";
  // Each name takes five bytes with its closing zero, the last one using the literal's own: 90
  // bytes make 18 names.
  png_set_keep_unknown_chunks(s_->png, PNG_HANDLE_CHUNK_NEVER, kUnused,
                              static_cast<int>(sizeof kUnused / 5));
  // These plain arrays belong to this frame, not to read_header, so a jump there leaves them
  // intact. The palette vector is filled only after libpng has returned.
  png_color colours[256] = {};
  png_byte alpha[256] = {};
  int colour_count = 0;
  int alpha_count = 0;
  if (!read_header(*s_, colours, colour_count, alpha, alpha_count)) {
    fail();
    return;
  }
  for (int i = 0; i < colour_count; ++i) {
    // The transparency list may be shorter than the palette: with 16 colours and 3 alphas, colours
    // 3 to 15 are opaque.
    s_->palette.push_back({colours[i].red, colours[i].green, colours[i].blue,
                           i < alpha_count ? alpha[i] : png_byte{255}});
  }
}

void PngBands::fail() {
  error_ = s_->message[0] ? s_->message : "damaged PNG data";
}

PngBands::~PngBands() {
  // Start may have stopped before either struct was made; libpng accepts the null pointers. The
  // file is not closed.
  png_destroy_read_struct(&s_->png, &s_->info, nullptr);
}

int PngBands::width() const {
  return static_cast<int>(s_->width);
}

int PngBands::height() const {
  return static_cast<int>(s_->height);
}

bool PngBands::indexed() const {
  return s_->indexed;
}

bool PngBands::read(int count, Picture& band) {
  // The count is compared with the rows left, which avoids an overflowing sum. Asking for too many
  // rows also sets the error, so the object cannot be read afterwards.
  if (!ok() || count < 0 || static_cast<png_uint_32>(count) > s_->height - s_->next_row) {
    if (ok()) error_ = "the picture ends early";
    return false;
  }
  band.width = width();
  band.height = count;
  band.indexed = s_->indexed;
  band.palette = s_->palette;
  band.pixels.resize(s_->row_bytes * static_cast<size_t>(count));
  // With 10 rows read in bands of 4, the third call has next_row 8 and count 2, and is the last.
  const bool last = s_->next_row + static_cast<png_uint_32>(count) == s_->height;
  if (s_->interlaced && s_->next_row == 0 && last) {
    // The whole picture at once, straight into the band.
    auto rows = row_pointers(band.pixels.data(), s_->row_bytes, s_->height);
    if (!read_image(*s_, rows.data())) {
      fail();
      return false;
    }
  } else if (s_->interlaced) {
    // An empty buffer means that the passes have not been decoded yet. Later bands are only copied
    // out of it.
    if (s_->whole.empty()) {
      s_->whole.resize(s_->row_bytes * s_->height);
      auto rows = row_pointers(s_->whole.data(), s_->row_bytes, s_->height);
      if (!read_image(*s_, rows.data())) {
        fail();
        return false;
      }
    }
    std::copy_n(s_->whole.begin() + static_cast<ptrdiff_t>(s_->next_row * s_->row_bytes),
                band.pixels.size(), band.pixels.begin());
  } else if (count > 0) {
    auto rows = row_pointers(band.pixels.data(), s_->row_bytes, static_cast<size_t>(count));
    if (!read_rows(*s_, rows.data(), static_cast<png_uint_32>(count), last)) {
      fail();
      return false;
    }
  }
  s_->next_row += static_cast<png_uint_32>(count);
  return true;
}

bool PngBands::skip(int count) {
  Picture scratch;
  while (count > 0) {
    // Small bands keep the scratch picture small: 150 rows go as 64, 64 and 22. The rows must
    // still be decoded, because each builds on the data before it.
    const int n = std::min(count, 64);
    if (!read(n, scratch)) return false;
    count -= n;
  }
  return true;
}

}  // namespace mox
