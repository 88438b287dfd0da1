#pragma once

#include <string>

#include "platform/screen.h"

namespace mox {

// Writes the screen through its palette to a PNG file, for looking at a
// failing test. Returns false when the file cannot be written.
bool write_screenshot_png(const Screen& screen, const std::string& path);

}  // namespace mox
