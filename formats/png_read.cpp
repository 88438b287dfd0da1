#include "formats/png_read.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace mox {

namespace {

// libpng leaves by longjmp on errors, so the functions that call it hold
// only plain data; everything with a destructor lives outside them.
struct Decoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
  char message[160] = {};
};

void on_error(png_structp png, png_const_charp text) {
  auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
  std::snprintf(d->message, sizeof d->message, "%s", text);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length) {
  auto* d = static_cast<Decoder*>(png_get_io_ptr(png));
  if (length > d->size - d->at) png_error(png, "the file ends early");
  std::memcpy(out, d->data + d->at, length);
  d->at += length;
}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool indexed = false;
  int palette_size = 0;
  png_color palette[256] = {};
  int alpha_count = 0;
  png_byte alpha[256] = {};
  size_t row_bytes = 0;
};

bool read_header(Decoder& d, Header& h) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_user_limits(d.png, kPngMaxSide, kPngMaxSide);
  png_read_info(d.png, d.info);
  h.width = png_get_image_width(d.png, d.info);
  h.height = png_get_image_height(d.png, d.info);
  if (static_cast<size_t>(h.width) * h.height > kPngMaxPixels) {
    png_error(d.png, "the picture is too large");
  }
  const int type = png_get_color_type(d.png, d.info);
  h.indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (h.indexed) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(d.png, d.info, &colours, &count) != 0) {
      h.palette_size = std::min(count, 256);
      std::memcpy(h.palette, colours, sizeof(png_color) * static_cast<size_t>(h.palette_size));
    }
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(d.png, d.info, &alpha, &alpha_count, nullptr) != 0 && alpha) {
      h.alpha_count = std::min(alpha_count, 256);
      std::memcpy(h.alpha, alpha, static_cast<size_t>(h.alpha_count));
    }
    png_set_packing(d.png);
  } else {
    png_set_expand(d.png);
    png_set_strip_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  h.row_bytes = png_get_rowbytes(d.png, d.info);
  const size_t expected = static_cast<size_t>(h.width) * (h.indexed ? 1 : 4);
  if (h.row_bytes != expected) png_error(d.png, "unexpected row layout");
  return true;
}

bool read_rows(Decoder& d, png_bytepp rows) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_image(d.png, rows);
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

PngReadResult read_png(std::span<const uint8_t> bytes) {
  PngReadResult result;
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    result.error = "not a PNG picture";
    return result;
  }
  Decoder d;
  d.data = bytes.data();
  d.size = bytes.size();
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, on_error, on_warning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.png || !d.info) {
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    result.error = "out of memory";
    return result;
  }
  png_set_read_fn(d.png, &d, on_read);
  // Only the pixels, the palette and its transparency are used. libpng
  // takes memory for the other chunks as long as their length field says,
  // even far past the end of the file (an oversized chunk is only a
  // warning), so they are passed over unread instead.
  static const png_byte kUnused[] =
      "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0"
      "sRGB\0sTER\0tEXt\0tIME\0zTXt";
  png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, kUnused,
                              static_cast<int>(sizeof kUnused / 5));

  Header h;
  bool ok = read_header(d, h);
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  if (ok) {
    pixels.resize(h.row_bytes * h.height);
    rows.resize(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y) rows[y] = pixels.data() + y * h.row_bytes;
    ok = read_rows(d, rows.data());
  }
  png_destroy_read_struct(&d.png, &d.info, nullptr);
  if (!ok) {
    result.error = d.message[0] ? d.message : "damaged PNG data";
    return result;
  }

  Picture& p = result.picture;
  p.width = static_cast<int>(h.width);
  p.height = static_cast<int>(h.height);
  p.indexed = h.indexed;
  p.pixels = std::move(pixels);
  if (h.indexed) {
    p.palette.resize(static_cast<size_t>(h.palette_size));
    for (int i = 0; i < h.palette_size; ++i) {
      p.palette[i] = {h.palette[i].red, h.palette[i].green, h.palette[i].blue,
                      i < h.alpha_count ? h.alpha[i] : png_byte{255}};
    }
  }
  result.ok = true;
  return result;
}

}  // namespace mox
