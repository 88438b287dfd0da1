/*
 * Streams a GIF through giflib into an open stdio file, drawing the same rows once for each colour
 * table. write_gif asks the row source for a row and passes it to the encoder; giflib gives its
 * encoded bytes back to put_bytes, which writes them. Sink carries the file and the first errno
 * across giflib's C interface, so that Encoder can throw the system's cause rather than giflib's.
 * The calls must follow the format: version, screen, loop block, then a frame's delay, descriptor
 * and rows.
 */
#include "formats/gif_write.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox {

namespace {

// Where the encoder's bytes go, and the cause of the first write that
// failed, so that the message names it as a tile file's write does.
struct Sink {
  std::FILE* out = nullptr;
  int error = 0;
};

int put_bytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* sink = static_cast<Sink*>(gif->UserData);
  const size_t n = std::fwrite(data, 1, static_cast<size_t>(length), sink->out);
  // The short count returned below makes giflib report a failure; the cause is kept here because
  // errno may have changed by then.
  if (n != static_cast<size_t>(length) && sink->error == 0) sink->error = errno;
  return static_cast<int>(n);
}

[[noreturn]] void write_failed(int error) {
  throw std::runtime_error(std::string("cannot write: ") + std::strerror(error));
}

struct MapDeleter {
  void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap colour_map(const Colours& colours) {
  // giflib takes only powers of two as a map's size.
  ColourMap map(GifMakeMapObject(256, nullptr));
  if (!map) throw std::runtime_error("out of memory");
  for (size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = {colours[i].r, colours[i].g, colours[i].b};
  }
  return map;
}

// Closes the encoder on every way out; an error while closing is kept.
class Encoder {
 public:
  explicit Encoder(std::FILE* out) : sink_{out, 0} {
    int error = 0;
    gif_ = EGifOpen(&sink_, put_bytes, &error);
    if (!gif_) throw std::runtime_error(std::string("GIF: ") + GifErrorString(error));
  }
  ~Encoder() {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }
  // giflib holds the address of sink_, and the handle must be closed only once, so an Encoder
  // stays where it was made.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  GifFileType* get() { return gif_; }

  void check(int status) {
    if (status != GIF_OK) fail(gif_->Error);
  }

  void close() {
    int error = 0;
    const int status = EGifCloseFile(gif_, &error);
    // Cleared before fail can throw, or the destructor would close the handle again.
    gif_ = nullptr;
    if (status != GIF_OK) fail(error);
  }

 private:
  [[noreturn]] void fail(int error) const {
    if (sink_.error != 0) write_failed(sink_.error);
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("cannot write the GIF: ") + (text ? text : "error"));
  }
  Sink sink_;
  GifFileType* gif_ = nullptr;
};

// Netscape's application block that makes viewers loop the frames for ever.
void put_loop_for_ever(Encoder& e) {
  static const GifByteType kApplication[] = "NETSCAPE2.0";
  static const GifByteType kForEver[] = {1, 0, 0};
  e.check(EGifPutExtensionLeader(e.get(), APPLICATION_EXT_FUNC_CODE));
  // Eleven bytes: the literal's closing zero stays out of the block.
  e.check(EGifPutExtensionBlock(e.get(), 11, kApplication));
  e.check(EGifPutExtensionBlock(e.get(), 3, kForEver));
  e.check(EGifPutExtensionTrailer(e.get()));
}

void put_delay(Encoder& e, int delay_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType bytes[4];
  const size_t length = EGifGCBToExtension(&control, bytes);
  e.check(EGifPutExtension(e.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes));
}

}  // namespace

void write_gif(std::FILE* out, int width, int height, std::span<const Colours> frames, int delay_cs,
               const GifRowSource& rows) {
  if (width < 1 || height < 1 || width > 65535 || height > 65535 || frames.empty()) {
    throw std::runtime_error("bad GIF size");
  }
  Encoder e(out);
  const bool animated = frames.size() > 1;
  // Must precede the screen descriptor, which writes the version; an animation's extensions need
  // GIF89a.
  EGifSetGifVersion(e.get(), animated);
  // The first frame's colours are the screen's, so that viewers which show
  // only one frame show it right.
  const ColourMap screen = colour_map(frames[0]);
  e.check(EGifPutScreenDesc(e.get(), width, height, 8, 0, screen.get()));
  if (animated) put_loop_for_ever(e);
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (size_t f = 0; f < frames.size(); ++f) {
    if (animated) put_delay(e, delay_cs);
    const ColourMap local = f == 0 ? nullptr : colour_map(frames[f]);
    e.check(EGifPutImageDesc(e.get(), 0, 0, width, height, false, local.get()));
    for (int y = 0; y < height; ++y) {
      // Called afresh in each frame: three tables and ten rows make thirty calls, so the source
      // must be able to start over.
      rows(y, row.data());
      e.check(EGifPutLine(e.get(), row.data(), width));
    }
  }
  // Closing here lets a failed last write throw; the destructor would drop the error.
  e.close();
  if (std::fflush(out) != 0) write_failed(errno);
}

}  // namespace mox
