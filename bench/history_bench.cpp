// Undo and redo: the memory the histories hold after 10,000 painting
// strokes in each of the nine slots (target: under 4 MB for all of them,
// at least 500 strokes kept per slot), and the time of one undo (target:
// under 1 ms), for a stroke and for a whole-tile step, in both editors.
// The editor runs on the scripted backend, through its main loop.
//
// Usage: history_bench [STROKES]  (strokes per slot, default 10000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxsolo/solo_edition.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"
#include "shell/undo.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kMemoryTargetMb = 4.0;
constexpr size_t kStepsTarget = 500;
constexpr double kUndoTargetUs = 1000;
constexpr int kTimedUndos = 500;

// Resident memory of this process, from the kernel's count of pages.
double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct WorkDir {
  WorkDir() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("mox-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    std::ofstream out(dir / "palettes.dat", std::ios::binary);
    const std::vector<char> library(100 * 768, 20);
    out.write(library.data(), static_cast<std::streamsize>(library.size()));
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// A stroke of three cells along a row, somewhere on the grid, in a colour
// picked from the strip now and then.
void add_stroke(mox::Script& s, int n) {
  if (n % 50 == 0) s.click(5 * (1 + n / 50 % 100) + 2, 465, 2);
  const int x = 5 + 10 * (n % 37), y = 5 + 10 * (n / 37 % 40);
  s.move(x, y).buttons(1).move(x + 10, y).move(x + 20, y).buttons(0);
}

struct Timing {
  double median_us = 0;
  double p99_us = 0;
  double max_us = 0;
};

Timing time_calls(int calls, const std::function<void(int)>& call) {
  std::vector<double> us;
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    call(i);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

// Prints a timing and adds its slowest call to bench/run.sh's table, with
// the median beside it.
void print_timing(const std::string& program, const char* what, const Timing& t) {
  std::printf("  %-38s median %6.1f us, 99%% %6.1f us, max %6.1f us   target < %.0f us\n", what,
              t.median_us, t.p99_us, t.max_us, kUndoTargetUs);
  char reference[64];
  std::snprintf(reference, sizeof reference, "median %.1f us", t.median_us);
  mox::bench::record_figure(program + ": " + what + ", slowest", t.max_us, "us",
                            "< " + std::to_string(static_cast<int>(kUndoTargetUs)),
                            mox::bench::met(t.max_us < kUndoTargetUs), reference);
}

// Prints a memory or count figure and adds it to the table.
void print_figure(const char* what, double value, const char* unit, bool met,
                  const std::string& target) {
  const int decimals = std::string(unit) == "MB" ? 2 : 0;
  std::printf("  %-50s %9.*f %-5s target %s\n", what, decimals, value, unit, target.c_str());
  mox::bench::record_figure(std::string("moxedit: ") + what, value, unit, target,
                            mox::bench::met(met), "-");
}

// Runs an editor on `script`; `at_end` runs at the last keyboard read of it.
template <typename Ed>
void run_editor_on(const mox::Script& script, const std::function<void(mox::Editor&)>& at_start,
                   const std::function<void(mox::Editor&)>& at_end) {
  WorkDir work;
  mox::Screen screen;
  mox::ScriptedBackend backend;
  mox::Files files(work.dir);
  Ed edition;
  mox::Editor e(screen, backend, files, edition);
  const int last = static_cast<int>(script.passes().size()) - 1;
  backend.on_pass = [&](int pass) {
    if (pass == 0) at_start(e);
    if (pass == last) at_end(e);
  };
  backend.append(script);
  mox::run_editor(e, "1");
}

}  // namespace

int main(int argc, char** argv) {
  const int strokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

  // Nine slots, each painted with `strokes` strokes; every stroke is a step.
  {
    mox::Script s;
    s.idle(1);
    for (int k = 1; k <= 9; ++k) {
      s.press('0' + k);
      for (int n = 0; n < strokes; ++n) add_stroke(s, n);
    }
    s.press('C').idle(2);
    double before_mb = 0;
    run_editor_on<mox::EditEdition>(
        s, [&](mox::Editor&) { before_mb = resident_mb(); },
        [&](mox::Editor& e) {
          const double grown_mb = resident_mb() - before_mb;
          size_t fewest = SIZE_MAX;
          for (int k = 1; k <= 9; ++k) fewest = std::min(fewest, e.history.slot(k).done.size());
          const double held_mb = static_cast<double>(e.history.bytes()) / (1024.0 * 1024.0);
          const std::string under = "< " + std::to_string(static_cast<int>(kMemoryTargetMb));
          std::printf("moxedit, %d strokes in each of 9 slots:\n", strokes);
          print_figure("memory grown over the strokes", grown_mb, "MB", grown_mb < kMemoryTargetMb,
                       under);
          print_figure("memory the histories hold", held_mb, "MB", held_mb < kMemoryTargetMb,
                       under);
          print_figure("steps kept in the slot keeping fewest", static_cast<double>(fewest),
                       "steps", fewest >= kStepsTarget, ">= " + std::to_string(kStepsTarget));
          // Slot 9 is current; its last step is the clearing.
          print_timing("moxedit", "undo and redo of C", time_calls(kTimedUndos, [&](int i) {
                         if (i % 2 == 0) {
                           mox::undo_command(e);
                         } else {
                           mox::redo_command(e);
                         }
                       }));
          mox::undo_command(e);
          print_timing("moxedit", "undo of a stroke",
                       time_calls(kTimedUndos, [&](int) { mox::undo_command(e); }));
        });
  }

  // The single-tile editor redraws its grid cell by cell and its preview.
  {
    mox::Script s;
    s.idle(1);
    for (int n = 0; n < 2 * kTimedUndos; ++n) add_stroke(s, n);
    s.press('C').idle(2);
    run_editor_on<mox::SoloEdition>(
        s, [](mox::Editor&) {},
        [&](mox::Editor& e) {
          std::printf("moxsolo:\n");
          print_timing("moxsolo", "undo and redo of C", time_calls(kTimedUndos, [&](int i) {
                         if (i % 2 == 0) {
                           mox::undo_command(e);
                         } else {
                           mox::redo_command(e);
                         }
                       }));
          mox::undo_command(e);
          print_timing("moxsolo", "undo of a stroke",
                       time_calls(kTimedUndos, [&](int) { mox::undo_command(e); }));
        });
  }
  return 0;
}
