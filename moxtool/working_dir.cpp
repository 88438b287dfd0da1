/*
 * Settles the working directory by probing the disk, where a lookup that fails counts as nothing
 * found and does not throw.
 */
#include "moxtool/working_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "formats/catalogue.h"
#include "formats/palette_library.h"
#include "moxtool/errors.h"

namespace mox::tool {

namespace {

bool is_tile_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir / kPaletteLibraryFile, ec) ||
         std::filesystem::exists(dir / kCatalogueFile, ec);
}

// As mox-launch finds it; empty where no variable names it.
std::filesystem::path users_tile_directory() {
  // A variable that is set but empty is passed over like an unset one; the two after it count only
  // when they hold an absolute path.
  if (const char* tiles = std::getenv("MOX_TILES"); tiles && *tiles) return tiles;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    return std::filesystem::path(data) / "mox-tiles";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "mox-tiles";
  }
  return {};
}

}  // namespace

std::filesystem::path default_working_dir(const std::filesystem::path& start_dir, std::ostream& err,
                                          bool quiet) {
  if (is_tile_directory(start_dir)) return start_dir;
  std::filesystem::path users = users_tile_directory();
  std::error_code ec;
  // Falling back to the start directory is not announced, even when a variable names a directory
  // that is not there.
  if (users.empty() || !std::filesystem::is_directory(users, ec)) return start_dir;
  // Only $MOX_TILES can give a relative path, since the other two must begin with a slash.
  if (users.is_relative()) users = start_dir / users;
  if (!quiet) write_message(err, "working on " + users.string());
  return users;
}

}  // namespace mox::tool
