/*
 * Writes a PNG row by row through libpng into a file that the caller owns. A constructor checks
 * the size, makes libpng's handles and writes the header; write_row must then be called once for
 * each row, and finish ends the stream. The State is shared by the methods and the callbacks:
 * on_error leaves its text there and jumps back into start, put_row or end, which return false,
 * and the method that called them throws the text.
 */
#include "formats/png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace mox {

// libpng leaves by longjmp on errors: the functions that call it hold only
// plain data and report failure by their result; the methods throw after.
struct PngWriter::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* out = nullptr;
  int height = 0;
  int rows_written = 0;
  bool failed = false;
  // A plain array, since longjmp runs no destructors; longer text is cut.
  char message[160] = {};
};

namespace {

void on_error(png_structp png, png_const_charp text) {
  auto* s = static_cast<PngWriter::State*>(png_get_error_ptr(png));
  // Copied before the jump, which abandons the stack frame that holds write_failed's text.
  std::snprintf(s->message, sizeof s->message, "%s", text);
  png_longjmp(png, 1);
}

// Given so that libpng does not print its warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

// The write's cause, as a tile file's write names it ("No space left on
// device"). Plain data only: png_error leaves by longjmp.
[[noreturn]] void write_failed(png_structp png) {
  char text[128];
  std::snprintf(text, sizeof text, "cannot write: %s", std::strerror(errno));
  png_error(png, text);
}

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<PngWriter::State*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, s->out) != length) write_failed(png);
}

// libpng's default flush would take the io pointer for a FILE, while here it is a State.
void on_flush(png_structp png) {
  auto* s = static_cast<PngWriter::State*>(png_get_io_ptr(png));
  if (std::fflush(s->out) != 0) write_failed(png);
}

bool start(PngWriter::State& s, int width, int height, const png_color* palette, int colours) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s, on_write, on_flush);
  const int type = palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA;
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_set_PLTE(s.png, s.info, palette, colours);
    // Filters rarely pay off on colour indexes; none is also the fastest.
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(s.png, s.info);
  return true;
}

bool put_row(PngWriter::State& s, const uint8_t* row) {
  // Set anew in each function that calls libpng this way: jumping into one that has already
  // returned is undefined.
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_row(s.png, row);
  return true;
}

bool end(PngWriter::State& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_end(s.png, nullptr);
  return true;
}

void create(PngWriter::State& s, std::FILE* out, int width, int height) {
  // Keeps a row of four bytes a pixel within 31 bits: 536870911 pixels make 2147483644 bytes.
  if (width < 1 || height < 1 || width > 0x7FFFFFFF / 4) {
    throw std::runtime_error("bad picture size");
  }
  s.out = out;
  s.height = height;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) throw std::runtime_error("out of memory");
}

}  // namespace

PngWriter::PngWriter(std::FILE* out, int width, int height, std::span<const Rgb8> palette)
    : state_(new State) {
  // The destructor does not run when a constructor throws, so the catch block frees the handles,
  // null ones included, and the State.
  try {
    create(*state_, out, width, height);
    if (palette.empty() || palette.size() > 256) throw std::runtime_error("bad palette size");
    png_color colours[256];
    for (size_t i = 0; i < palette.size(); ++i) {
      colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    }
    if (!start(*state_, width, height, colours, static_cast<int>(palette.size()))) {
      // The exception copies the text before the catch block deletes the State that holds it.
      throw std::runtime_error(state_->message);
    }
  } catch (...) {
    png_destroy_write_struct(&state_->png, &state_->info);
    delete state_;
    throw;
  }
}

PngWriter::PngWriter(std::FILE* out, int width, int height) : state_(new State) {
  try {
    create(*state_, out, width, height);
    if (!start(*state_, width, height, nullptr, 0)) throw std::runtime_error(state_->message);
  } catch (...) {
    png_destroy_write_struct(&state_->png, &state_->info);
    delete state_;
    throw;
  }
}

PngWriter::~PngWriter() {
  png_destroy_write_struct(&state_->png, &state_->info);
  delete state_;
}

void PngWriter::write_row(const uint8_t* row) {
  // After a failed call libpng cannot carry on from where it was, so failed stays set and refuses
  // further rows as well as finish.
  if (state_->failed || state_->rows_written >= state_->height) {
    throw std::runtime_error("PNG rows out of order");
  }
  if (!put_row(*state_, row)) {
    state_->failed = true;
    throw std::runtime_error(state_->message);
  }
  ++state_->rows_written;
}

void PngWriter::finish() {
  if (state_->failed || state_->rows_written != state_->height) {
    throw std::runtime_error("PNG rows missing");
  }
  if (!end(*state_)) {
    state_->failed = true;
    throw std::runtime_error(state_->message);
  }
  // Bytes given to fwrite may still sit in stdio's buffer, so a full disk may show only here.
  if (std::fflush(state_->out) != 0) {
    state_->failed = true;
    throw std::runtime_error(std::string("cannot write: ") + std::strerror(errno));
  }
}

}  // namespace mox
