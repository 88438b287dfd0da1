#pragma once

#include <memory>

#include "platform/backend.h"

namespace mox {

// The backend for a real window on the desktop (SDL2), with the terminal the
// program was started from as its text screen. Settings come from the
// environment: see platform/sdl/settings.h.
std::unique_ptr<Backend> make_sdl_backend();

}  // namespace mox
