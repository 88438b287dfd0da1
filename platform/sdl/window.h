#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/settings.h"

namespace mox::sdl {

// The window that shows the software screen. It draws into the window's own
// surface, scaled by hand: no renderer, so nothing goes through OpenGL and
// the program stays small. Only what changed since the last frame is sent
// (the rectangles around changed indexes and around the pixels of colours
// that changed), at most about 60 frames a second.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window (and SDL's video) showing `screen`; false when that
  // fails, with SDL's reason on standard error.
  bool open(const Screen& screen, const Settings& settings);
  void close();
  bool is_open() const { return window_ != nullptr; }
  SDL_Window* handle() const { return window_; }

  // Resizes and exposures; other events are not the window's.
  void handle(const SDL_Event& event);
  // Sends what changed, unless a frame went out less than a frame time ago.
  // Exposed or resized windows are redrawn at once.
  void present(uint64_t now_ms);
  // Whether the screen differs from what the window shows.
  bool frame_pending() const;
  // How long until present() would send the pending frame (0: now); a long
  // time when nothing is pending.
  int ms_until_frame(uint64_t now_ms) const;
  // Window pixels sent since the window opened.
  uint64_t presented_pixels() const { return presented_pixels_; }

  const Layout& layout() const { return layout_; }
  // Moves the system pointer to the middle of a screen pixel.
  void warp(int screen_x, int screen_y);

 private:
  void update_layout();
  void build_colours(const SDL_PixelFormat* format, ColourTable& colours) const;

  SDL_Window* window_ = nullptr;
  const Screen* screen_ = nullptr;
  Layout layout_;
  ColourTable colours_{};
  // The colour indexes as last sent to the window, by squares; and as one
  // plain copy when every palette change sends the whole window.
  ShownScreen squares_;
  std::vector<uint8_t> shown_;
  uint64_t shown_pixels_ = 0;
  uint64_t shown_palette_ = 0;
  bool redraw_all_ = true;
  // For the benchmarks: every palette change redraws the whole window.
  bool whole_frames_ = false;
  uint64_t last_frame_ms_ = 0;
  uint64_t presented_pixels_ = 0;
  // Kept between frames so that presenting allocates nothing.
  std::vector<Rect> damage_;
  std::vector<SDL_Rect> window_rects_;
};

}  // namespace mox::sdl
