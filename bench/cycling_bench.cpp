// Colour-cycling pace. The editor counts its pace in passes, so in a real
// window the rotations per second must come out as the backend's pass rate
// divided by (delay + 1). Prints:
//  - passes per rotation at delays 0, 150 and 750 through the scripted
//    backend (no window needed), and how many passes a second the editor
//    core could make if nothing paced it;
//  - with a display: rotations per second in the real window at the same
//    delays against rate / (delay + 1), with a tile loaded into the current
//    slot whose cycling colours cover a tenth of it; then the processor use
//    of the whole process and the window pixels sent a second while cycling
//    at delay 0, at scales 1 and 2, with the context switches a second, each
//    beside the same run with MOX_WHOLE_FRAMES=1 (the whole window sent on
//    every palette change); each of these in five
//    rounds, judged by the median.
//
// Usage: cycling_bench [SECONDS [cost]]  (window time for delay 0; 150 takes
// twice as long, 750 four times; default 5). With "cost", only the
// processor use while cycling is measured (for a profiler). Run with SDL_AUDIODRIVER=dummy under
//   xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" cycling_bench
// The pass rate comes from MOX_PASS_RATE as in the editor (default 1000).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "platform/scripted/scripted_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/settings.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDelays[] = {0, 150, 750};
// The window's figures may be this far from rate / (delay + 1).
constexpr double kPaceTolerance = 0.02;
// Cycling at the fastest delay costs less than this share of a core.
constexpr double kCyclingTarget = 0.006;
// Rounds of each cycling measurement.
constexpr int kRounds = 5;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Voluntary and involuntary context switches of all the process's threads.
long context_switches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

// The tile the window runs load: rows 18 to 21 of 40 (a tenth of it) in the
// cycled colours 102 to 127, the rest in colour 3.
constexpr const char* kTileName = "WATER";
std::vector<char> cycling_tile() {
  std::vector<char> bytes = {'\xFD', 0, '\xA0', 0, 0, 0x44, 0x06, 39, 0, 39, 0};
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      bytes.push_back(static_cast<char>(y >= 18 && y <= 21 ? 102 + (x + y) % 26 : 3));
  }
  return bytes;
}

// The keys that load the tile into the current slot (with `load`), take the
// delay from its start value 150 to `delay`, then switch cycling on (or
// leave it off).
std::vector<int> setup_keys(int delay, bool cycling, bool load = false) {
  std::vector<int> keys;
  if (load) {
    keys = {'L', 'N'};
    for (const char* c = kTileName; *c != '\0'; ++c) keys.push_back(*c);
    keys.push_back(mox::key::kEnter);
  }
  for (int d = 150; d > delay; d -= 10) keys.push_back(',');
  for (int d = 150; d < delay; d += 10) keys.push_back('.');
  if (cycling) keys.push_back('P');
  return keys;
}

// A working directory of its own with a palette library in it.
class WorkDir {
 public:
  WorkDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("mox-cycling-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    std::vector<char> lib(100 * 768);
    for (size_t i = 0; i < lib.size(); ++i) lib[i] = static_cast<char>((i / 3 + i % 3) % 64);
    std::ofstream(path_ / "palettes.dat", std::ios::binary).write(lib.data(), lib.size());
    const std::vector<char> tile = cycling_tile();
    std::ofstream(path_ / (std::string(kTileName) + ".mox"), std::ios::binary)
        .write(tile.data(), static_cast<std::streamsize>(tile.size()));
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One editor run from start-up to Esc on the given backend.
void run_editor_on(mox::Backend& backend, mox::Screen& screen, const WorkDir& dir) {
  mox::Files files(dir.path());
  mox::EditEdition edition;
  auto editor = std::make_unique<mox::Editor>(screen, backend, files, edition);
  mox::run_editor(*editor, "");
}

// --- Without a window: the pace in passes, and the core's own speed. ---

struct PassFigures {
  long passes = 0;
  long rotations = 0;
  double seconds = 0;
};

PassFigures scripted_run(int delay, long passes) {
  WorkDir dir;
  mox::Script script;
  for (int k : setup_keys(delay, true)) script.press(k);
  const int setup = static_cast<int>(script.passes().size());
  script.idle(static_cast<int>(passes));
  mox::ScriptedBackend backend(script);
  auto screen = std::make_unique<mox::Screen>();
  // Rotations are the palette changes from the first pass after the one
  // that read P (that pass still ticked with cycling off).
  uint64_t generation_at_start = 0;
  uint64_t generation_at_end = 0;
  Clock::time_point start;
  double seconds = 0;
  backend.on_pass = [&](int pass) {
    if (pass == setup) {
      generation_at_start = screen->palette_generation();
      start = Clock::now();
    }
    if (pass == setup + passes) {
      generation_at_end = screen->palette_generation();
      seconds = seconds_since(start);
    }
  };
  run_editor_on(backend, *screen, dir);
  return {passes, static_cast<long>(generation_at_end - generation_at_start), seconds};
}

void report_scripted() {
  std::printf("Scripted backend (no window): passes per rotation\n");
  for (int delay : kDelays) {
    const long passes = 200L * (delay + 1);
    const PassFigures f = scripted_run(delay, passes);
    const double per_rotation = f.rotations ? static_cast<double>(f.passes) / f.rotations : 0;
    std::printf("  delay %3d: %ld rotations in %ld passes, %.3f passes each (expected %d) %s\n",
                delay, f.rotations, f.passes, per_rotation, delay + 1,
                f.rotations == 200 ? "ok" : "MISSED");
  }
  const PassFigures f = scripted_run(0, 200000);
  std::printf("  unpaced core at delay 0: %.0f passes/s (each one a rotation)\n\n",
              f.passes / f.seconds);
}

// --- In the real window: the backend paces the passes. ---

// Passes the window backend's pacing through, plays the setup keys, then
// watches the palette for `seconds` and answers Esc. The text screen is
// kept quiet so that the figures stay readable.
class WindowRun final : public mox::Backend {
 public:
  WindowRun(mox::Backend& window, const mox::Screen& screen, std::vector<int> keys, double seconds)
      : window_(window), screen_(screen), keys_(std::move(keys)), seconds_(seconds) {}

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
  void may_wait_for_input(bool allowed) override { editor_may_wait_ = allowed; }
  void beep() override { window_.beep(); }
  void text_clear() override {}
  void text_write_line(const std::string&) override {}
  void text_write(const std::string&) override {}
  void text_column_one() override {}

  int read_key() override {
    window_.may_wait_for_input(editor_may_wait_ && next_key_ >= keys_.size());
    const int real = window_.read_key();  // waits for the pass to be owed
    if (real == mox::key::kEsc) {
      aborted_ = !finished_;
      return mox::key::kEsc;
    }
    if (finished_) return mox::key::kEsc;
    if (next_key_ < keys_.size()) return keys_[next_key_++];
    // The pass that read the last key ran with the old setting; the
    // watching starts at the read after it.
    const auto now = Clock::now();
    const uint64_t generation = screen_.palette_generation();
    if (!watching_) {
      watching_ = true;
      start_ = now;
      cpu_start_ = cpu_seconds();
      switches_start_ = context_switches();
      seen_ = generation;
      return mox::key::kNone;
    }
    ++passes_;
    if (generation != seen_) {
      seen_ = generation;
      if (rotations_++ == 0) first_rotation_ = now;
      last_rotation_ = now;
    }
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed >= seconds_) {
      finished_ = true;
      elapsed_ = elapsed;
      cpu_ = cpu_seconds() - cpu_start_;
      switches_ = context_switches() - switches_start_;
      return mox::key::kEsc;
    }
    return mox::key::kNone;
  }

  bool aborted() const { return aborted_; }
  long passes() const { return passes_; }
  long rotations() const { return rotations_; }
  double elapsed() const { return elapsed_; }
  double cpu_share() const { return elapsed_ > 0 ? cpu_ / elapsed_ : 0; }
  double switches_per_second() const { return elapsed_ > 0 ? switches_ / elapsed_ : 0; }
  // Rotations per second from the first rotation to the last, so that the
  // part-periods at the ends do not count.
  double rotation_rate() const {
    if (rotations_ < 2) return elapsed_ > 0 ? rotations_ / elapsed_ : 0;
    const double span = std::chrono::duration<double>(last_rotation_ - first_rotation_).count();
    return span > 0 ? (rotations_ - 1) / span : 0;
  }

 private:
  mox::Backend& window_;
  const mox::Screen& screen_;
  std::vector<int> keys_;
  size_t next_key_ = 0;
  bool editor_may_wait_ = false;
  double seconds_;
  bool watching_ = false;
  bool finished_ = false;
  bool aborted_ = false;
  Clock::time_point start_, first_rotation_, last_rotation_;
  uint64_t seen_ = 0;
  long passes_ = 0;
  long rotations_ = 0;
  double elapsed_ = 0;
  double cpu_start_ = 0;
  double cpu_ = 0;
  long switches_start_ = 0;
  long switches_ = 0;
};

bool display_present() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return true;
  }
  return false;
}

// A window backend set up from the environment as the editor would be,
// with MOX_SCALE and MOX_WHOLE_FRAMES as given, writing its pass count (and
// the window pixels it sent) to `count_file`.
std::unique_ptr<mox::Backend> window_backend(int scale, bool whole_frames,
                                             const std::filesystem::path& count_file) {
  ::setenv("MOX_SCALE", std::to_string(scale).c_str(), 1);
  ::setenv("MOX_WHOLE_FRAMES", whole_frames ? "1" : "0", 1);
  ::setenv("MOX_PASS_COUNT_FILE", count_file.c_str(), 1);
  return mox::make_sdl_backend();
}

// Window pixels sent a second, from the count the backend wrote.
double presented_per_second(const std::filesystem::path& count_file) {
  std::ifstream in(count_file);
  std::string key;
  double value = 0, seconds = 0, presented = 0;
  while (in >> key >> value) {
    if (key == "seconds") seconds = value;
    if (key == "presented") presented = value;
  }
  return seconds > 0 ? presented / seconds : 0;
}

struct CyclingCost {
  bool ok = false;
  double cpu_share = 0;
  double presented = 0;  // window pixels a second
  double switches = 0;   // context switches a second
};

CyclingCost cycling_cost(int scale, bool whole_frames, double seconds, const WorkDir& dir) {
  const auto count_file = dir.path() / "passes.txt";
  auto window = window_backend(scale, whole_frames, count_file);
  auto screen = std::make_unique<mox::Screen>();
  WindowRun run(*window, *screen, setup_keys(0, true, true), seconds);
  run_editor_on(run, *screen, dir);
  window.reset();
  if (run.aborted() || run.passes() == 0) return {};
  return {true, run.cpu_share(), presented_per_second(count_file), run.switches_per_second()};
}

// Returns false when the window could not be used.
bool report_cost(double base_seconds, const WorkDir& dir);

bool report_window(double base_seconds, bool cost_only) {
  if (!display_present()) {
    std::printf("Real window: skipped, no display (run under xvfb-run, see the top of the file)\n");
    return true;
  }
  WorkDir dir;
  if (cost_only) return report_cost(base_seconds, dir);
  const int rate = mox::sdl::read_settings().pass_rate;
  std::printf("Real window (SDL backend, %d passes/s, scale 1): rotations per second\n", rate);
  auto window = window_backend(1, false, dir.path() / "passes.txt");
  bool all_ok = true;
  for (int delay : kDelays) {
    const double seconds = base_seconds * (delay == 0 ? 1 : delay == 150 ? 2 : 4);
    auto screen = std::make_unique<mox::Screen>();
    WindowRun run(*window, *screen, setup_keys(delay, true, true), seconds);
    run_editor_on(run, *screen, dir);
    if (run.aborted() || run.passes() == 0) {
      std::printf("  delay %3d: the window closed or could not open\n", delay);
      return false;
    }
    const double expected = static_cast<double>(rate) / (delay + 1);
    const double got = run.rotation_rate();
    const bool ok = std::fabs(got / expected - 1) <= kPaceTolerance;
    all_ok = all_ok && ok;
    std::printf(
        "  delay %3d: %9.3f rotations/s, expected %9.3f (%6.2f%%; %ld rotations, %.0f passes/s "
        "over %.1f s) %s\n",
        delay, got, expected, 100 * got / expected, run.rotations(), run.passes() / run.elapsed(),
        run.elapsed(), ok ? "ok" : "MISSED");
    mox::bench::record_figure("cycling pace, delay " + std::to_string(delay), 100 * got / expected,
                              "% of rate/(delay+1)", "within 2%", mox::bench::met(ok),
                              "expected " + std::to_string(expected).substr(0, 7) + " /s");
  }
  window.reset();
  std::printf("  target: every delay within %.0f%% of rate / (delay + 1): %s\n",
              100 * kPaceTolerance, all_ok ? "met" : "MISSED");
  return report_cost(base_seconds, dir);
}

// The round of median processor use.
CyclingCost median_round(std::vector<CyclingCost> rounds) {
  std::sort(rounds.begin(), rounds.end(),
            [](const CyclingCost& a, const CyclingCost& b) { return a.cpu_share < b.cpu_share; });
  return rounds[rounds.size() / 2];
}

bool report_cost(double base_seconds, const WorkDir& dir) {
  std::printf(
      "Cycling at delay 0, a tenth of the tile cycled: processor use of this process\n"
      "(all threads, share of one core) and window pixels sent a second\n");
  for (int scale : {1, 2}) {
    // A share of a per cent is a few milliseconds a second, which the
    // machine's other work moves by a tenth of it: each way is measured
    // kRounds times, alternately, and judged by its median round.
    std::vector<CyclingCost> nows, wholes;
    for (int round = 0; round < kRounds; ++round) {
      nows.push_back(cycling_cost(scale, false, base_seconds, dir));
      wholes.push_back(cycling_cost(scale, true, base_seconds, dir));
      if (!nows.back().ok || !wholes.back().ok) {
        std::printf("  scale %d: the window closed or could not open\n", scale);
        return false;
      }
      std::printf(
          "  scale %d, round %d: %5.2f%% %10.0f px/s %5.0f switches/s   whole frames: %5.2f%% "
          "%10.0f px/s\n",
          scale, round + 1, 100 * nows.back().cpu_share, nows.back().presented,
          nows.back().switches, 100 * wholes.back().cpu_share, wholes.back().presented);
    }
    const CyclingCost now = median_round(nows);
    const CyclingCost whole = median_round(wholes);
    const bool ok = now.cpu_share < kCyclingTarget;
    std::printf(
        "  scale %d, median: %5.2f%% %10.0f px/s   whole frames: %5.2f%% %10.0f px/s   "
        "(target under %.1f%%: %s)\n",
        scale, 100 * now.cpu_share, now.presented, 100 * whole.cpu_share, whole.presented,
        100 * kCyclingTarget, ok ? "met" : "MISSED");
    char reference[96];
    std::snprintf(reference, sizeof reference, "whole frames %.2f", 100 * whole.cpu_share);
    mox::bench::record_figure("cycling at delay 0, scale " + std::to_string(scale),
                              100 * now.cpu_share, "% of a core", "< 0.6", mox::bench::met(ok),
                              reference);
    std::snprintf(reference, sizeof reference, "whole frames %.0f", whole.presented);
    mox::bench::record_figure("pixels sent cycling, scale " + std::to_string(scale), now.presented,
                              "px/s", "-", "-", reference);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double base_seconds = 5;
  if (argc > 1) base_seconds = std::max(0.5, std::atof(argv[1]));
  const bool cost_only = argc > 2 && std::string(argv[2]) == "cost";
  std::printf("Colour cycling pace\n\n");
  if (!cost_only) report_scripted();
  return report_window(base_seconds, cost_only) ? 0 : 1;
}
