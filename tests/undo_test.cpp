// Undo and redo in both editors, driven through the main loop as a user
// drives them: every kind of step taken back and brought again, with the
// screen compared with what it showed before and after the step.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas/pointer.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxsolo/solo_edition.h"
#include "tests/gif_fixture.h"
#include "tests/harness.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

// What a step may change and undo must bring back: the grid with its frame,
// the slot block (moxedit's slots and their frame, moxsolo's tiled
// preview), the name field and the palette on display.
struct View {
  std::vector<uint8_t> grid, slots, name, palette;
  bool operator==(const View&) const = default;
};

std::vector<uint8_t> area(const Screen& s, Rect r) {
  std::vector<uint8_t> out;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) out.push_back(static_cast<uint8_t>(s.get_point(x, y)));
  }
  return out;
}

View view_of(const Screen& s) {
  // The name field's line, from "Filename = " to the screen's right edge.
  const Rect name_line{screen_map::kNameField.x, screen_map::kNameField.y, 639,
                       screen_map::kNameField.y + 13};
  return {area(s, screen_map::kGridFrame), area(s, screen_map::kSlotBlockFrame), area(s, name_line),
          std::vector<uint8_t>(s.registers(), s.registers() + 768)};
}

testing::AssertionResult same_view(const View& got, const View& want) {
  if (got == want) return testing::AssertionSuccess();
  auto r = testing::AssertionFailure();
  if (got.grid != want.grid) r << " the grid differs;";
  if (got.slots != want.slots) r << " the slots differ;";
  if (got.name != want.name) r << " the name field differs;";
  if (got.palette != want.palette) r << " the palette differs;";
  return r;
}

// A run that looks at the screen, with the pointer taken off, at chosen
// keyboard reads.
template <typename Ed>
class LookingRun {
 public:
  LookingRun() {
    run.backend.on_pass = [this](int pass) {
      auto found = looks_.find(pass);
      if (found == looks_.end()) return;
      PointerHidden hidden(run.editor);
      for (auto& what : found->second) what();
    };
  }
  // At the current end of `s`, before its next pass is read.
  void look(const Script& s, std::function<void()> what) {
    looks_[static_cast<int>(s.passes().size())].push_back(std::move(what));
  }
  void view_at(const Script& s) {
    const size_t i = views_.size();
    views_.emplace_back();
    look(s, [this, i] { views_[i] = view_of(run.screen); });
  }
  EditorRun<Ed> run;
  std::vector<View> views_;

 private:
  std::map<int, std::vector<std::function<void()>>> looks_;
};

struct StepCase {
  const char* what;
  Script before;  // brings the editor to where the step starts
  Script step;
};

// Keys typed ahead after the shift mode and dialogs are read and thrown
// away; these passes make sure they are over before the screen is looked at.
constexpr int kSettle = 10;

// The grid shows the current slot's picture.
template <typename Ed>
bool grid_follows_current(EditorRun<Ed>& run) {
  const Point o = run.edition.tile_origin(run.editor);
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) {
      const int want = run.screen.get_point(o.x + i, o.y + j);
      if (run.screen.get_point(5 + 10 * i, 5 + 10 * j) != want) return false;
    }
  }
  return true;
}

// Before the step, after it, after Ctrl+Z and after Ctrl+Y.
template <typename Ed>
void check_step(const StepCase& c, const std::function<void(EditorRun<Ed>&)>& prepare = {}) {
  SCOPED_TRACE(c.what);
  LookingRun<Ed> r;
  if (prepare) prepare(r.run);
  Script s = c.before;
  park(s);
  r.view_at(s);
  int beeps_before = 0;
  r.look(s, [&] { beeps_before = r.run.backend.beeps(); });
  s.append(c.step);
  park(s).idle(kSettle);
  r.view_at(s);
  bool grid_ok[3] = {false, false, false};
  r.look(s, [&] { grid_ok[0] = grid_follows_current(r.run); });
  s.press(key::kCtrlZ).idle(1);
  r.view_at(s);
  r.look(s, [&] { grid_ok[1] = grid_follows_current(r.run); });
  s.press(key::kCtrlY).idle(1);
  r.view_at(s);
  r.look(s, [&] { grid_ok[2] = grid_follows_current(r.run); });
  s.idle(1);
  r.run.run(s);
  const auto& v = r.views_;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FALSE(v[0] == v[1]) << "the step changed nothing";
  EXPECT_TRUE(same_view(v[2], v[0])) << "after undo";
  EXPECT_TRUE(same_view(v[3], v[1])) << "after redo";
  EXPECT_TRUE(grid_ok[0] && grid_ok[1] && grid_ok[2]) << "the grid left its tile";
  EXPECT_EQ(r.run.backend.beeps(), beeps_before);
}

Script keys(std::initializer_list<int> list) {
  Script s;
  for (int k : list) s.press(k);
  return s;
}

Script then(Script a, const Script& b) {
  return a.append(b);
}

// A picture to start from, saved as T1, then painted over so that loading
// T1 changes the tile.
Script saved_then_changed() {
  Script s = paint_sample();
  s.press('S').type("T1").press(key::kEnter);
  return s.append(pick(40)).append(paint_row(10));
}

// A step drawn with the mouse: a stroke across one row and down a column.
Script stroke() {
  Script s = pick(60);
  std::vector<std::pair<int, int>> points;
  for (int i = 2; i < 12; ++i) points.emplace_back(10 * i + 5, 125);
  for (int j = 12; j < 20; ++j) points.emplace_back(115, 10 * j + 5);
  return s.move(25, 125).drag(points);
}

// The load command: moxedit first asks about a GIF picture.
Script load(bool asks) {
  return asks ? keys({'L', 'N'}) : keys({'L'});
}

std::vector<StepCase> shared_cases(bool asks) {
  return {
      {"a painting stroke", paint_sample(), stroke()},
      {"a fill", then(paint_sample(), pick(77)), Script{}.move(200, 200).press('F')},
      {"clearing a named tile", then(paint_sample(), keys({'S', 'W', 'A', 'L', 'L', key::kEnter})),
       keys({'C'})},
      {"a mirror", paint_sample(), keys({'M'})},
      {"a quarter turn", paint_sample(), keys({'R'})},
      {"a shift", paint_sample(),
       keys({'*', key::kUp, key::kUp, key::kLeft, key::kDown, key::kRight, key::kRight,
             key::kEnter})},
      {"a load by name", saved_then_changed(), load(asks).type("T1").press(key::kEnter)},
      {"a browsed tile", saved_then_changed(), load(asks).press(key::kDown).press(key::kEnter)},
      {"F keys in a row", then(paint_sample(), pick(9)), keys({key::kF2, key::kF2, key::kF2})},
      {"a blend", paint_sample(), Script{}.press('B').click(5 * 3 + 2, 465).click(5 * 90 + 2, 465)},
  };
}

TEST(Undo, EveryKindOfStepGoesBackAndComesAgainInMoxsolo) {
  std::vector<StepCase> cases = shared_cases(false);
  cases.push_back({"a shift with 8", paint_sample(), keys({'8', key::kRight, key::kEnter})});
  for (const StepCase& c : cases) check_step<SoloEdition>(c);
}

}  // namespace
}  // namespace mox::test

namespace mox::test {
namespace {

TEST(Undo, EveryKindOfStepGoesBackAndComesAgainInMoxedit) {
  std::vector<StepCase> cases = shared_cases(true);
  for (const StepCase& c : cases) check_step<EditEdition>(c);
  const StepCase gif{"a GIF import over all nine slots", then(paint_sample(), Script{}.press('4')),
                     keys({'L', 'Y', 'P', 'I', 'C', key::kEnter})};
  check_step<EditEdition>(gif, [](EditorRun<EditEdition>& run) {
    write_gif(run.file("PIC.gif"), make_picture(120, 120, pattern));
  });
}

}  // namespace
}  // namespace mox::test
