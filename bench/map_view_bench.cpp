// The map view (T) in a real window: the time from the editor's reading of
// the slot's digit to the return of the window's next read, which presents
// the map; the corner set is made and the map drawn in between. Beside it,
// as the same run's reference, the time from the key that goes back to the
// next read: the whole screen put back and presented. Each at scales 1 and
// 2, the median and the worst of 21 rounds; between the keys the editor
// idles a tenth of a second, as a hand does, so the window owes a frame.
//
// Run with SDL_AUDIODRIVER=dummy under
//   xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" map_view_bench

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "editions/moxedit/edit_edition.h"
#include "model/editor.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetMs = 30;
constexpr int kRounds = 21;
constexpr auto kIdle = std::chrono::milliseconds(100);

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

class WorkDir {
 public:
  explicit WorkDir(int k) {
    path_ = std::filesystem::temp_directory_path() /
            ("mox-map-view-bench-" + std::to_string(::getpid()) + "-" + std::to_string(k));
    std::filesystem::create_directories(path_);
    std::vector<char> lib(100 * 768);
    for (size_t i = 0; i < lib.size(); ++i) lib[i] = static_cast<char>((i / 3 + i % 3) % 64);
    std::ofstream(path_ / "palettes.dat", std::ios::binary).write(lib.data(), lib.size());
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Passes the window through; types F (slot 7 filled), then rounds of T, 3,
// a pause, Q, a pause, timing the reads after 3 and after Q; then Esc.
class MapRun final : public mox::Backend {
 public:
  explicit MapRun(mox::Backend& window) : window_(window) {}

  int detect_mouse() override { return window_.detect_mouse(); }
  int set_graphics_mode(const mox::Screen& s) override { return window_.set_graphics_mode(s); }
  int set_text_mode() override { return window_.set_text_mode(); }
  void mouse_enable() override { window_.mouse_enable(); }
  mox::MouseState mouse_status() override { return window_.mouse_status(); }
  void mouse_move_to(int x, int y) override { window_.mouse_move_to(x, y); }
  void mouse_set_range(int x1, int y1, int x2, int y2) override {
    window_.mouse_set_range(x1, y1, x2, y2);
  }
  // The keys this run types are no input the window could wait for.
  void may_wait_for_input(bool) override { window_.may_wait_for_input(false); }
  void beep() override { window_.beep(); }
  void text_clear() override {}
  void text_write_line(const std::string&) override {}
  void text_write(const std::string&) override {}
  void text_column_one() override {}

  int read_key() override {
    const int real = window_.read_key();
    const auto now = Clock::now();
    if (real == mox::key::kEsc) {
      aborted_ = step_ < kSteps;
      return mox::key::kEsc;
    }
    if (timing_ != nullptr) {
      timing_->push_back(ms_between(typed_, now));
      timing_ = nullptr;
    }
    if (now < next_at_) return mox::key::kNone;
    if (step_ == 0) {
      ++step_;
      return 'F';
    }
    if (rounds_ == kRounds) {
      step_ = kSteps;
      return mox::key::kEsc;
    }
    const int phase = (step_ - 1) % 3;
    ++step_;
    next_at_ = now + kIdle;
    typed_ = Clock::now();
    if (phase == 0) return 'T';
    if (phase == 1) {
      timing_ = &shown_;
      return '3';
    }
    timing_ = &back_;
    ++rounds_;
    return 'Q';
  }

  bool aborted() const { return aborted_ || shown_.size() < kRounds; }
  const std::vector<double>& shown() const { return shown_; }
  const std::vector<double>& back() const { return back_; }

 private:
  static constexpr int kSteps = 1 << 20;
  mox::Backend& window_;
  int step_ = 0;
  int rounds_ = 0;
  bool aborted_ = false;
  Clock::time_point next_at_ = Clock::now() + std::chrono::milliseconds(500);
  Clock::time_point typed_;
  std::vector<double>* timing_ = nullptr;
  std::vector<double> shown_, back_;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool report(int scale) {
  // A directory of its own: the run before leaves its unsaved work behind.
  const WorkDir dir(scale);
  ::setenv("MOX_SCALE", std::to_string(scale).c_str(), 1);
  auto window = mox::make_sdl_backend();
  auto screen = std::make_unique<mox::Screen>();
  MapRun run(*window);
  {
    mox::Files files(dir.path());
    mox::EditEdition edition;
    auto editor = std::make_unique<mox::Editor>(*screen, run, files, edition);
    mox::run_editor(*editor, "");
  }
  window.reset();
  if (run.aborted()) {
    std::printf("  scale %d: the window closed or could not open\n", scale);
    return false;
  }
  const double shown = median(run.shown());
  const double back = median(run.back());
  const bool ok = worst(run.shown()) < kTargetMs;
  std::printf(
      "  scale %d: map shown %6.2f ms (worst %6.2f; target under %.0f ms: %s)   going back %6.2f "
      "ms (worst %6.2f), ratio %.2f\n",
      scale, shown, worst(run.shown()), kTargetMs, mox::bench::met(ok), back, worst(run.back()),
      back > 0 ? shown / back : 0);
  char reference[64];
  std::snprintf(reference, sizeof reference, "going back %.2f ms", back);
  mox::bench::record_figure("map view after the digit, scale " + std::to_string(scale),
                            worst(run.shown()), "ms", "< 30", mox::bench::met(ok), reference);
  return true;
}

}  // namespace

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::printf("map_view_bench: no display (run it under xvfb-run)\n");
    return 1;
  }
  std::printf("Map view (T, then a slot's digit) in a real window, %d rounds\n", kRounds);
  bool ok = true;
  for (const int scale : {1, 2}) ok = report(scale) && ok;
  return ok ? 0 : 1;
}
