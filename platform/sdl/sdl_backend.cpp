#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/sdl/beeper.h"
#include "platform/sdl/keyboard.h"
#include "platform/sdl/mouse.h"
#include "platform/sdl/pass_pacer.h"
#include "platform/sdl/session_bus.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/window.h"

namespace mox {

namespace {

// The longest a keyboard read sleeps before it looks at the clock again: a
// frame's time, so that an editor whose passes change the screen (colour
// cycling) wakes about once a frame and runs the passes owed meanwhile.
constexpr int kWaitMs = 16;
// A busy editor that never has to wait still sees its input this often.
// Looking for events costs system calls, so an editor that waits leaves it
// to the wait.
constexpr uint64_t kPumpEveryNs = 2'000'000;
// How long passes stay timed after the last event from the window system.
constexpr uint64_t kTimedAfterEventsNs = 1'000'000'000;

uint64_t now_ns() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// A hang-up (the terminal or the desktop session going away) ends the
// program as SIGTERM does: SDL's own handler turns that into a quit, which
// the editor takes as Esc, so the unsaved work is kept and the palette
// stored.
void forward_hangup(int) {
  std::raise(SIGTERM);
}

// SIGTERM (and a hang-up through it) ends the program without asking
// again, where a closed window or Ctrl+C may be asked once more; SDL's own
// handler, called on, turns it into the quit.
volatile std::sig_atomic_t terminated = 0;
struct sigaction terminate_before {};
void note_termination(int signal) {
  terminated = 1;
  const auto before = terminate_before.sa_handler;
  if (before != SIG_DFL && before != SIG_IGN && before != nullptr) before(signal);
}

class SdlBackend final : public Backend {
 public:
  SdlBackend()
      : settings_(sdl::read_settings()),
        text_(stdout, settings_.unbuffered_text),
        mouse_(window_),
        pacer_(settings_.pass_rate) {}

  ~SdlBackend() override {
    set_text_mode();
    SDL_Quit();
  }

  // Every desktop has a pointer; without a display there is none to read.
  int detect_mouse() override { return display_reachable() ? 1 : 0; }

  int set_graphics_mode(const Screen& screen) override {
    // What the start-up wrote stays readable beside the window.
    text_.flush();
    keyboard_.clear();
    quit_ = false;
    graphics_start_ns_ = now_ns();
    pacer_ = sdl::PassPacer(settings_.pass_rate);
    graphics_ = true;
    timed_until_ns_ = graphics_start_ns_ + kTimedAfterEventsNs;
    window_failed_ = !window_.open(screen, settings_);
    if (!window_failed_) {
      struct sigaction hangup {};
      hangup.sa_handler = forward_hangup;
      sigemptyset(&hangup.sa_mask);
      ::sigaction(SIGHUP, &hangup, &hangup_before_);
      struct sigaction terminate {};
      terminate.sa_handler = note_termination;
      sigemptyset(&terminate.sa_mask);
      ::sigaction(SIGTERM, &terminate, &terminate_before);
      hangup_installed_ = true;
      event_wait_.attach(window_.handle());
      if (!title_.empty()) SDL_SetWindowTitle(window_.handle(), title_.c_str());
    }
    mouse_.set_present(!window_failed_ && detect_mouse() != 0);
    return window_failed_ ? 0 : 1;
  }

  int set_text_mode() override {
    if (!graphics_) return 1;
    graphics_ = false;
    if (hangup_installed_) {
      ::sigaction(SIGHUP, &hangup_before_, nullptr);
      ::sigaction(SIGTERM, &terminate_before, nullptr);
    }
    hangup_installed_ = false;
    write_pass_count();
    event_wait_.detach();
    window_.close();
    beeper_.close();
    mouse_.set_present(false);
    keyboard_.clear();
    return 1;
  }

  void mouse_enable() override { mouse_.enable(); }
  MouseState mouse_status() override { return mouse_.status(); }
  void mouse_move_to(int x, int y) override { mouse_.move_to(x, y); }
  void mouse_set_range(int x1, int y1, int x2, int y2) override {
    mouse_.set_range(x1, y1, x2, y2);
  }

  int read_key() override {
    uint64_t now = now_ns();
    if (now - last_pump_ns_ >= kPumpEveryNs) {
      pump();
      now = now_ns();
    }
    window_.present(now / 1'000'000);
    note_first_frame();
    beeper_.idle();
    pacer_.pay(now);
    while (!pacer_.take()) {
      if (may_wait_without_bound(now)) {
        wait_for_input();
        pacer_.restart(now_ns());
        continue;
      }
      wait_for_event();
      now = now_ns();
      window_.present(now / 1'000'000);
      pacer_.pay(now);
    }
    // Without a window there is no way to type: end the program in order.
    if (quit_ || window_failed_) return key::kEsc;
    return keyboard_.pop(mouse_.take_keys_up_to_look());
  }

  void may_wait_for_input(bool allowed) override { idle_allowed_ = allowed; }

  void beep() override { beeper_.beep(); }
  void set_window_title(const std::string& title) override {
    title_ = title;
    if (window_.is_open()) SDL_SetWindowTitle(window_.handle(), title_.c_str());
  }

  bool ask_again_before_ending() override {
    if (terminated) return false;
    quit_ = false;
    return true;
  }

  void error_write_line(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }

  void text_clear() override { text_.clear(); }
  void text_write_line(const std::string& text) override { text_.write_line(text); }
  void text_write(const std::string& text) override { text_.write(text); }
  void text_column_one() override { text_.column_one(); }

 private:
  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        window_.handle(event);
        mouse_.handle(event, look_);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouse_.handle(event, look_);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
        keyboard_.handle(event, look_);
        break;
      default:
        break;
    }
  }

  // Returns how many events it handled.
  int pump() {
    last_pump_ns_ = now_ns();
    ++look_;
    if (!window_.is_open()) return 0;
    int handled = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      handle(event);
      ++handled;
      // The editor sees only the buttons' present state: a quick click (a
      // touchpad tap, a synthetic click) would be pressed and released within
      // one read and never seen. The events after a button change wait for
      // the next pump, so every change lasts at least one pass.
      if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) break;
    }
    // SDL turns some of what the window system sends into events only at a
    // later look (a focus change takes effect 200 ms after it arrives): after
    // any event the passes are timed for a while, each look taking what came.
    if (handled > 0) timed_until_ns_ = last_pump_ns_ + kTimedAfterEventsNs;
    return handled;
  }

  // Nothing can change until input arrives: the editor said so, no key is
  // waiting to be read, the mouse has handed out the whole stroke, the
  // window shows the whole screen and no tone is playing (a playing device
  // is paused when it has finished).
  bool may_wait_without_bound(uint64_t now) const {
    return idle_allowed_ && !settings_.timed_waits && now >= timed_until_ns_ && window_.is_open() &&
           !window_failed_ && !quit_ && keyboard_.size() == 0 && !mouse_.catching_up() &&
           !window_.frame_pending() && !beeper_.playing();
  }

  // Waits for the next input however long it takes.
  void wait_for_input() {
    // Looking first also sends the window system what SDL has left in its
    // buffer (a frame, a pointer move), which it would otherwise wait for.
    if (pump() > 0) return;
    if (event_wait_.wait(-1, now_ns())) pump();
  }

  // Returns on the first input, when a frame waiting to be sent is due, or
  // after kWaitMs.
  void wait_for_event() {
    if (!window_.is_open()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
      return;
    }
    const uint64_t now = now_ns();
    const int wait_ms = std::clamp(window_.ms_until_frame(now / 1'000'000), 1, kWaitMs);
    if (event_wait_.wait(wait_ms, now)) {
      pump();
    } else {
      last_pump_ns_ = now_ns();
    }
  }

  // For the start-up benchmark: when the first frame went to the window.
  void note_first_frame() {
    if (first_frame_noted_ || settings_.first_frame_file.empty()) return;
    if (window_.presented_pixels() == 0) return;
    first_frame_noted_ = true;
    std::FILE* f = std::fopen(settings_.first_frame_file.c_str(), "w");
    if (f == nullptr) return;
    std::fprintf(f, "%llu\n", static_cast<unsigned long long>(now_ns()));
    std::fclose(f);
  }

  // For the benchmark: how many passes the editor made while the window was
  // open, over how long, and how many window pixels were sent.
  void write_pass_count() {
    if (settings_.pass_count_file.empty()) return;
    std::FILE* f = std::fopen(settings_.pass_count_file.c_str(), "w");
    if (f == nullptr) return;
    double seconds = static_cast<double>(now_ns() - graphics_start_ns_) / 1e9;
    std::fprintf(f, "passes %llu\nseconds %.3f\nrate %d\npresented %llu\n",
                 static_cast<unsigned long long>(pacer_.passes_taken()), seconds,
                 settings_.pass_rate, static_cast<unsigned long long>(window_.presented_pixels()));
    std::fclose(f);
  }

  sdl::Settings settings_;
  TextScreen text_;
  sdl::Window window_;
  sdl::Mouse mouse_;
  sdl::Keyboard keyboard_;
  sdl::Beeper beeper_;
  EventWait event_wait_;
  sdl::PassPacer pacer_;
  bool graphics_ = false;
  bool window_failed_ = false;
  bool quit_ = false;
  struct sigaction hangup_before_ {};
  bool hangup_installed_ = false;
  std::string title_;
  bool idle_allowed_ = false;
  bool first_frame_noted_ = false;
  uint64_t timed_until_ns_ = 0;
  uint64_t graphics_start_ns_ = 0;
  uint64_t last_pump_ns_ = 0;
  // The number of the current look at the window system's events.
  sdl::Look look_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() {
  sdl::keep_session_bus_from_autolaunching();
  return std::make_unique<SdlBackend>();
}

}  // namespace mox
