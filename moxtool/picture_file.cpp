/*
 * Reads a PNG file into a Picture and turns the decoder's failure into a WorkError.
 */
#include "moxtool/picture_file.h"

#include "formats/png_read.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {
constexpr size_t kMaxPictureBytes = size_t{256} << 20;
}

Picture read_picture_file(const std::filesystem::path& path) {
  PngReadResult r = read_png(read_user_file(path, kMaxPictureBytes));
  if (!r.ok) throw WorkError(path.string() + ": " + r.error);
  // r.picture is a member, so without the move it would be copied.
  return std::move(r.picture);
}

}  // namespace mox::tool
