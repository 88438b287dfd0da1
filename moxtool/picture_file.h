#pragma once

#include <filesystem>

#include "formats/picture.h"

namespace mox::tool {

// A PNG picture given on the command line; WorkError naming the file.
Picture read_picture_file(const std::filesystem::path& path);

}  // namespace mox::tool
