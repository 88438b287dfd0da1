// Cost of the whole-tile operations of the grid, the slots and the picture
// commands, on an editor driven by the scripted backend (no window needed).
// Each runs once per command in the editor, never per loop pass; the target
// is under 1 ms a call. Prints the median of many calls, each timed alone.
//
// Usage: canvas_bench [CALLS]  (calls per operation, default 2000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench/figures.h"
#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxedit/slots.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/scripted/scripted_backend.h"
#include "transform/shift.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMicroseconds = 1000;

// An editor as start-up leaves it, without the main loop: the nine slots,
// the grid frame, slot 7 current. The pointer stays hidden throughout.
struct Bench {
  Bench() : files(std::filesystem::temp_directory_path()), e(screen, backend, files, edition) {
    mox::build_pointer_images(e);
    mox::set_up_slots(e);
  }

  // Slot 7 gets the picture and the grid follows it.
  void show(const std::function<int(int, int)>& colour_at) {
    const mox::Point o = edition.tile_origin(e);
    for (int j = 0; j < mox::kTileSize; ++j) {
      for (int i = 0; i < mox::kTileSize; ++i) {
        screen.draw_point(mox::kModeReplace, colour_at(i, j), o.x + i, o.y + j);
      }
    }
    mox::redraw_grid_from_slot(e);
  }

  mox::Screen screen;
  mox::ScriptedBackend backend;
  mox::Files files;
  mox::EditEdition edition;
  mox::Editor e;
};

double median_microseconds(int calls, const std::function<void(int)>& op) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(calls));
  for (int n = 0; n < calls; ++n) {
    const auto start = Clock::now();
    op(n);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
  return times[static_cast<size_t>(calls / 2)];
}

bool report(const char* name, double us) {
  const bool ok = us < kTargetMicroseconds;
  std::printf("  %-44s %9.1f us  %s\n", name, us, ok ? "ok" : "MISSED");
  mox::bench::record_figure(name, us, "us", "< " + std::to_string(int(kTargetMicroseconds)),
                            mox::bench::met(ok), "-");
  return ok;
}

// One corridor winding up and down between walls, the whole tile long: the
// fill has to turn back at every wall.
int serpentine(int i, int j) {
  if (i % 4 != 3) return 2;
  const bool gap_below = (i / 4) % 2 == 0;
  return j == (gap_below ? 39 : 0) ? 2 : 9;
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  auto b = std::make_unique<Bench>();
  mox::Editor& e = b->e;
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> colour(1, 255);
  b->show([&](int, int) { return colour(gen); });

  std::printf("Canvas operations, median of %d calls each (target: under %.0f us)\n", calls,
              kTargetMicroseconds);
  bool all = true;
  all &= report("redraw_grid_from_slot",
                median_microseconds(calls, [&](int) { mox::redraw_grid_from_slot(e); }));
  all &= report("copy_grid_to_slot",
                median_microseconds(calls, [&](int) { mox::copy_grid_to_slot(e); }));
  all &= report("rotate_tile", median_microseconds(calls, [&](int) { mox::rotate_tile(e); }));
  all &= report("mirror_tile", median_microseconds(calls, [&](int) { mox::mirror_tile(e); }));
  all &= report("shift step (moxedit, line buffer)", median_microseconds(calls, [&](int n) {
                  mox::shift_slot_step(e, static_cast<mox::ShiftDirection>(n % 4));
                }));
  all &= report("select_slot (release, frame, grid, name)",
                median_microseconds(calls, [&](int n) { mox::select_slot(e, 1 + n % 9); }));

  // Fills that never find the colour already current: the colour flips
  // between two values on every call.
  mox::select_slot(e, 7);
  b->show([](int, int) { return 2; });
  all &= report("fill_cells, whole grid one area", median_microseconds(calls, [&](int n) {
                  e.CurrentColour.index = n % 2 ? 2 : 3;
                  mox::fill_cells(e, n % 40, (7 * n) % 40);
                }));
  b->show(serpentine);
  all &= report("fill_cells, winding corridor", median_microseconds(calls, [&](int n) {
                  e.CurrentColour.index = n % 2 ? 2 : 3;
                  mox::fill_cells(e, 0, 0);
                }));
  b->show([](int i, int j) { return (i + j) % 2 ? 2 : 5; });
  all &= report("fill_cells, one cell of a checkerboard", median_microseconds(calls, [&](int n) {
                  e.CurrentColour.index = n % 2 ? 2 : 3;
                  mox::fill_cells(e, 1, 0);
                }));

  std::printf("  target: every operation under %.0f us: %s\n", kTargetMicroseconds,
              all ? "met" : "MISSED");
  return all ? 0 : 1;
}
