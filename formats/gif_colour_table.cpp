/*
 * Finds a GIF's colour table by walking its blocks from the start, without decoding any picture
 * data. A global table is taken at once; otherwise extensions are skipped up to the first image,
 * whose own table is used. Each failure comes back as a result with ok false and a reason.
 */
#include "formats/gif_colour_table.h"

#include <cstring>
#include <string>

namespace mox {

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kScreenBytes = 7;
constexpr size_t kImageBytes = 9;
constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImage = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kHasTable = 0x80;

GifColourTable failure(const std::string& why) {
  GifColourTable t;
  t.error = why;
  return t;
}

// The table whose flags byte is `flags`, at `at`; moves `at` past it.
GifColourTable take_table(std::span<const uint8_t> bytes, size_t& at, uint8_t flags) {
  // The low three bits give the size: 0 means 2 colours, 7 means 256.
  const size_t count = size_t{2} << (flags & 7);
  // Needs `at` no greater than the size, or the unsigned subtraction would wrap; both callers
  // check that before moving `at`.
  if (bytes.size() - at < 3 * count) return failure("the colour table is cut short");
  GifColourTable t;
  t.ok = true;
  for (size_t k = 0; k < count; ++k, at += 3) {
    t.colours.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
  }
  return t;
}

}  // namespace

GifColourTable read_gif_colour_table(std::span<const uint8_t> bytes) {
  // The length test comes first, so memcmp never reads past a short input.
  if (bytes.size() < kHeaderBytes || (std::memcmp(bytes.data(), "GIF87a", kHeaderBytes) != 0 &&
                                      std::memcmp(bytes.data(), "GIF89a", kHeaderBytes) != 0)) {
    return failure("not a GIF picture");
  }
  size_t at = kHeaderBytes;
  if (bytes.size() - at < kScreenBytes) return failure("cut short");
  const uint8_t screen_flags = bytes[at + 4];
  at += kScreenBytes;
  if (screen_flags & kHasTable) return take_table(bytes, at, screen_flags);
  // No global table: the first image's own, past the extensions before it.
  while (at < bytes.size()) {
    const uint8_t kind = bytes[at++];
    if (kind == kExtension) {
      if (at >= bytes.size()) break;
      ++at;  // the extension's label
      while (at < bytes.size() && bytes[at] != 0) at += size_t{1} + bytes[at];
      // A block length may carry `at` past the end; the outer loop then stops and the input is
      // reported as cut short.
      ++at;  // the empty block that ends it
      continue;
    }
    if (kind == kImage) {
      // The kind byte is already consumed, so these nine bytes follow it and the flags are the
      // last of them.
      if (bytes.size() - at < kImageBytes) break;
      const uint8_t image_flags = bytes[at + 8];
      at += kImageBytes;
      if (!(image_flags & kHasTable))
        return failure("neither the GIF nor its first picture has a colour table");
      return take_table(bytes, at, image_flags);
    }
    if (kind == kTrailer) return failure("no colour table and no picture");
    return failure("damaged before its first picture");
  }
  return failure("cut short before its first picture");
}

}  // namespace mox
