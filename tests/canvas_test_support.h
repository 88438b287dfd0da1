#pragma once

// Shared by the grid, slot and picture-operation tests: tiles (the editor's
// Tile, column i and row j), what the screen should show for them, and a run that checks the
// grid against the current slot at every keyboard read.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "canvas/pointer.h"
#include "model/screen_map.h"
#include "tests/harness.h"
#include "tile/tile.h"

namespace mox::test {

inline Tile solid_tile(int colour) {
  Tile t;
  t.indexes.fill(static_cast<uint8_t>(colour));
  return t;
}

// Colours picked from `colours` at random; the seed makes it repeatable.
inline Tile random_tile(unsigned seed, const std::vector<int>& colours) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<size_t> pick(0, colours.size() - 1);
  Tile t;
  for (auto& p : t.indexes) p = static_cast<uint8_t>(colours[pick(gen)]);
  return t;
}

// Every colour but 0 and the interface colour, so that neither a blank
// pixel nor a frame pixel can pass for a picture pixel.
inline Tile random_tile(unsigned seed) {
  std::vector<int> colours;
  for (int c = 1; c < 256; ++c) {
    if (c != 24) colours.push_back(c);
  }
  return random_tile(seed, colours);
}

// Slot positions on the screen, numbered like the keypad.
constexpr std::array<std::pair<int, int>, 10> kSlotAt = {{{0, 0},
                                                          {411, 231},
                                                          {451, 231},
                                                          {491, 231},
                                                          {411, 191},
                                                          {451, 191},
                                                          {491, 191},
                                                          {411, 151},
                                                          {451, 151},
                                                          {491, 151}}};

inline Tile read_tile(const Screen& s, int x, int y) {
  Tile t;
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) t.at(i, j) = static_cast<uint8_t>(s.get_point(x + i, y + j));
  }
  return t;
}

inline Tile read_slot(const Screen& s, int k) {
  return read_tile(s, kSlotAt[k].first, kSlotAt[k].second);
}

// Whether (x, y) lies on the highlight frame of slot `current`.
inline bool on_highlight(int x, int y, int current) {
  const auto [cx, cy] = kSlotAt[current];
  return (x >= cx - 1 && x <= cx + 40 && (y == cy - 1 || y == cy + 40)) ||
         (y >= cy - 1 && y <= cy + 40 && (x == cx - 1 || x == cx + 40));
}

// Slot k's screen area shows `t`, except where the highlight frame of the
// current slot lies over it.
inline testing::AssertionResult slot_shows(const Screen& s, int k, const Tile& t, int current) {
  const auto [kx, ky] = kSlotAt[k];
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) {
      const int want = on_highlight(kx + i, ky + j, current) ? 24 : t.at(i, j);
      if (s.get_point(kx + i, ky + j) != want) {
        return testing::AssertionFailure()
               << "slot " << k << " pixel (" << i << ", " << j << ") is "
               << s.get_point(kx + i, ky + j) << ", not " << want;
      }
    }
  }
  return testing::AssertionSuccess();
}

inline void draw_tile(Screen& s, const Tile& t, int x, int y) {
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) s.draw_point(kModeReplace, t.at(i, j), x + i, y + j);
  }
}

inline testing::AssertionResult same_tile(const Tile& got, const Tile& want) {
  int differing = 0, first = -1;
  for (int p = 0; p < 1600; ++p) {
    if (got.indexes[p] == want.indexes[p]) continue;
    if (differing++ == 0) first = p;
  }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differing << " pixels differ, first (" << first % 40 << ", " << first / 40
         << "): " << int{got.indexes[first]} << " instead of " << int{want.indexes[first]};
}

using ScreenPixels = std::vector<uint8_t>;
inline ScreenPixels snapshot(const Screen& s) {
  return ScreenPixels(s.pixels(), s.pixels() + 640 * 480);
}

// The grid shows `t` when every one of the 100 pixels of each cell has the
// colour of its tile pixel.
inline testing::AssertionResult grid_shows(const Screen& s, const Tile& t) {
  for (int j = 0; j < 40; ++j) {
    for (int i = 0; i < 40; ++i) {
      for (int y = 1 + 10 * j; y <= 10 + 10 * j; ++y) {
        for (int x = 1 + 10 * i; x <= 10 + 10 * i; ++x) {
          if (s.get_point(x, y) != t.at(i, j)) {
            return testing::AssertionFailure()
                   << "cell (" << i << ", " << j << ") has " << s.get_point(x, y) << " at (" << x
                   << ", " << y << "), its tile pixel " << int{t.at(i, j)};
          }
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult grid_frame_intact(const Screen& s) {
  for (int k = 0; k <= 401; ++k) {
    for (auto [x, y] : {std::pair{k, 0}, {k, 401}, {0, k}, {401, k}}) {
      if (s.get_point(x, y) != 24) {
        return testing::AssertionFailure()
               << "frame pixel (" << x << ", " << y << ") is " << s.get_point(x, y);
      }
    }
  }
  return testing::AssertionSuccess();
}

// Compares a screen rectangle with the text drawn as status texts are.
inline testing::AssertionResult shows_text(const Screen& s, const std::string& text, int x, int y) {
  Screen expected;
  expected.draw_text(kModeReplace, 24, 0, text, x, y);
  const int right = x + 8 * static_cast<int>(text.size()) - 1;
  for (int py = y; py < y + 14; ++py) {
    for (int px = x; px <= right && px < Screen::kWidth; ++px) {
      if (s.get_point(px, py) != expected.get_point(px, py)) {
        return testing::AssertionFailure()
               << "\"" << text << "\" differs at (" << px << ", " << py << ")";
      }
    }
  }
  return testing::AssertionSuccess();
}
inline testing::AssertionResult shows_text(const Screen& s, const std::string& text, Point at) {
  return shows_text(s, text, at.x, at.y);
}

inline testing::AssertionResult name_field_shows(const Screen& s, const std::string& name) {
  return shows_text(s, "Filename = " + name + "        ", screen_map::kNameField);
}

// Right click on colour k of the palette strip, added to `s`.
inline Script& pick(Script& s, int k) {
  return s.append(pick(k));
}
// The mouse goes there first, so no drag limit applies to the press.
inline Script& paint(Script& s, int x, int y) {
  return s.move(x, y).click(x, y);
}

// A scripted run with work done at chosen keyboard reads, and the grid
// checked against the current slot at every read: the check sees what the
// previous pass left, then the pass's own work runs. Both with the pointer
// hidden. Reads inside a dialog can be left out of the check.
class CanvasRun {
 public:
  CanvasRun() {
    run.backend.on_pass = [this](int pass) {
      PointerHidden hidden(run.editor);
      if (!skipped(pass)) check(pass);
      auto found = work_.find(pass);
      if (found != work_.end()) {
        for (auto& w : found->second) w();
        work_.erase(found);
      }
    };
  }

  void at(int pass, std::function<void()> work) { work_[pass].push_back(std::move(work)); }
  void skip(int first, int last) { skips_.emplace_back(first, last); }

  // Draws `t` over slot k's screen area, and into its image when k is not
  // the current slot (whose image is stale by design).
  void put_slot(int k, const Tile& t) {
    draw_tile(run.screen, t, kSlotAt[k].first, kSlotAt[k].second);
    if (k != run.editor.CurrentSlot) run.editor.SlotTable[k].image = t;
  }

  int go(const Script& script) { return run.run(script); }

  // After the run: the pointer comes off the screen for good, and the final
  // state gets the same check as every pass.
  void finish() {
    hide_pointer(run.editor);
    check(-1);
  }

  Tile current_tile() const { return read_slot(run.screen, run.editor.CurrentSlot); }
  const std::vector<int>& broken_passes() const { return broken_; }

  EditorRun<> run;

 private:
  bool skipped(int pass) const {
    for (auto [first, last] : skips_) {
      if (pass >= first && pass <= last) return true;
    }
    return false;
  }

  void check(int pass) {
    auto ok = grid_shows(run.screen, current_tile());
    if (ok) return;
    // The first break tells the story; later ones usually follow from it.
    if (broken_.empty()) ADD_FAILURE() << "at read " << pass << ": " << ok.message();
    broken_.push_back(pass);
  }

  std::map<int, std::vector<std::function<void()>>> work_;
  std::vector<std::pair<int, int>> skips_;
  std::vector<int> broken_;
};

}  // namespace mox::test
