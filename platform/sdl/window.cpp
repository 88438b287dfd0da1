/*
 * Turns the screen's colour indexes and palette registers into window pixels and hands them to
 * SDL. open() borrows the Screen, which must stay alive until close(), and forces a first full
 * frame. Window events and the screen's two generation counters make a frame pending; present()
 * then works out the damage, draws it scaled, sends it and records what was sent. Those records
 * (the colour table, the generations and one of the two index copies) must describe the same
 * frame, because the next damage is measured against them.
 */
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"

namespace mox::sdl {

namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;
constexpr uint64_t kFrameMs = 16;

// Whole-number division gives the largest scale that fits both ways: a desktop 3.7 screens wide
// and 2.9 high gives min(3, 2) = 2. One smaller than the screen would give 0, so 1 is the floor.
int default_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kW, usable.h / kH));
}

}  // namespace

Window::~Window() {
  close();
}

bool Window::open(const Screen& screen, const Settings& settings) {
  close();
  // A window surface on its own, never the OpenGL path a renderer would take.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL's own Ctrl+C handler only marks a quit, which arrives as SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  // The click that brings the window to the front also counts.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL counts the starts of a subsystem, so each success here needs one SDL_QuitSubSystem. The
  // failure paths below call it themselves, since close() returns early while window_ is null.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to a window nobody sees, which takes
  // no input either; only someone who asks for such a driver gets one.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
      std::fprintf(stderr, "Cannot open the window: no display\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
  }
  const int scale = settings.scale > 0 ? settings.scale : default_scale();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Mox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * scale,
                             kH * scale, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "Cannot open the window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kW, kH);
  // The editor draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
  screen_ = &screen;
  whole_frames_ = settings.whole_frames;
  presented_pixels_ = 0;
  // Whole frames keep a plain copy of the indexes sent.
  if (whole_frames_) shown_.assign(static_cast<size_t>(kW) * kH, 0);
  // Forces the whole path in present(), which builds colours_ afresh and ignores what an earlier
  // window left in the records.
  redraw_all_ = true;
  last_frame_ms_ = 0;
  update_layout();
  return true;
}

void Window::close() {
  if (window_ == nullptr) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  screen_ = nullptr;
  shown_.clear();
  // clear() alone would keep the memory allocated.
  shown_.shrink_to_fit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::update_layout() {
  int w = kW, h = kH;
  SDL_GetWindowSize(window_, &w, &h);
  layout_ = Layout::fit(w, h);
}

void Window::handle(const SDL_Event& event) {
  if (window_ == nullptr || event.type != SDL_WINDOWEVENT) return;
  if (event.window.windowID != SDL_GetWindowID(window_)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The layout must be new before the redraw, which places the picture and its black bars by
      // it.
      update_layout();
      redraw_all_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      redraw_all_ = true;
      break;
    default:
      break;
  }
}

// Register bytes lie in threes, so colour 5 is read from bytes 15, 16 and 17. Mapping them to the
// surface's pixel format here means it is done once per colour, not once per pixel.
void Window::build_colours(const SDL_PixelFormat* format, ColourTable& colours) const {
  const uint8_t* reg = screen_->registers();
  for (int i = 0; i < 256; ++i) {
    colours[static_cast<size_t>(i)] =
        SDL_MapRGB(format, six_to_eight(reg[3 * i]), six_to_eight(reg[3 * i + 1]),
                   six_to_eight(reg[3 * i + 2]));
  }
}

bool Window::frame_pending() const {
  return window_ != nullptr && (redraw_all_ || screen_->palette_generation() != shown_palette_ ||
                                screen_->pixel_generation() != shown_pixels_);
}

int Window::ms_until_frame(uint64_t now_ms) const {
  // About 17 minutes, standing for no deadline at all.
  if (!frame_pending()) return 1'000'000;
  if (redraw_all_ || now_ms - last_frame_ms_ >= kFrameMs) return 0;
  // With the last frame at 1000 and now at 1010, 16 - 10 = 6 ms remain. Both times must come from
  // the same clock as those given to present().
  return static_cast<int>(kFrameMs - (now_ms - last_frame_ms_));
}

void Window::present(uint64_t now_ms) {
  if (!frame_pending()) return;
  if (!redraw_all_ && now_ms - last_frame_ms_ < kFrameMs) return;

  // Asked for on every frame, because SDL makes the old surface invalid when the window is
  // resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Leaving before the records are updated keeps the frame pending, so a later call tries again.
  // The failed lock below relies on the same.
  if (surface == nullptr) return;
  const bool palette_changed = screen_->palette_generation() != shown_palette_;
  ColourTable fresh;
  if (redraw_all_ || palette_changed) build_colours(surface->format, fresh);
  // Exposures and resizes need everything; otherwise only the pixels whose
  // index changed, and those whose index now has another colour.
  const bool all = redraw_all_ || (palette_changed && whole_frames_);
  damage_.clear();
  if (all) {
    damage_.push_back(Rect{0, 0, kW - 1, kH - 1});
  } else if (whole_frames_) {
    const Rect area = find_damage(shown_.data(), screen_->pixels());
    if (!area.empty()) damage_.push_back(area);
  } else {
    ChangedColours changed{};
    // Needs the old table in colours_, so it has to run before colours_ takes the fresh one; the
    // drawing further down needs the new one.
    if (palette_changed) changed = changed_colours(colours_, fresh);
    squares_.update(screen_->pixels(), screen_->pixel_generation() != shown_pixels_, changed,
                    damage_);
  }
  if (redraw_all_ || palette_changed) colours_ = fresh;

  if (!damage_.empty()) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // Blackens the bars around the picture too, which draw_scaled() is not asked to cover.
    if (all) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    PixelBuffer out{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                    surface->format->BytesPerPixel};
    const int s = layout_.scale;
    window_rects_.clear();
    for (const Rect& area : damage_) {
      draw_scaled(screen_->pixels(), colours_, area, layout_, out);
      // Rect corners are inclusive, hence the + 1. At scale 3 and offset 10, columns 4 to 5 start
      // at 10 + 12 = 22 and are 2 * 3 = 6 wide.
      window_rects_.push_back(SDL_Rect{layout_.off_x + area.x1 * s, layout_.off_y + area.y1 * s,
                                       (area.x2 - area.x1 + 1) * s, (area.y2 - area.y1 + 1) * s});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (all) {
      present_whole(window_);
      presented_pixels_ += static_cast<uint64_t>(surface->w) * static_cast<uint64_t>(surface->h);
    } else {
      present_rects(window_, window_rects_.data(), static_cast<int>(window_rects_.size()));
      for (const SDL_Rect& r : window_rects_) {
        presented_pixels_ += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
      }
    }
  }
  if (whole_frames_) {
    std::memcpy(shown_.data(), screen_->pixels(), shown_.size());
  } else if (all) {
    // The whole path never called squares_.update(), so the squares are set from the pixels here.
    squares_.reset(screen_->pixels());
  }
  // Reached with empty damage as well, so a change that touches no visible pixel stops being
  // pending without anything being sent.
  shown_pixels_ = screen_->pixel_generation();
  shown_palette_ = screen_->palette_generation();
  redraw_all_ = false;
  last_frame_ms_ = now_ms;
}

void Window::warp(int screen_x, int screen_y) {
  if (window_ == nullptr) return;
  SDL_WarpMouseInWindow(window_, layout_.window_x(screen_x), layout_.window_y(screen_y));
}

}  // namespace mox::sdl
