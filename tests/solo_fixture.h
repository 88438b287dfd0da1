#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "canvas/pointer.h"
#include "editions/moxsolo/solo_edition.h"
#include "model/screen_map.h"
#include "tests/harness.h"
#include "tile/tile.h"

namespace mox::test {

using SoloRun = EditorRun<SoloEdition>;

// The 40 by 40 screen pixels at (x, y), the tile area by default, hold `want`.
testing::AssertionResult shows_picture(const Screen& s, const Tile& want, int x = 411, int y = 151);

// All nine copies of the tiled preview equal the tile area.
testing::AssertionResult preview_follows_tile(const Screen& s);
// Every grid cell is one colour, the colour of its tile pixel.
testing::AssertionResult grid_follows_tile(const Screen& s);
// The status text, in the interface colour on colour 0, at (x, y).
testing::AssertionResult shows_text(const Screen& s, std::string_view text, int x, int y);
inline testing::AssertionResult shows_text(const Screen& s, std::string_view text, Point at) {
  return shows_text(s, text, at.x, at.y);
}

// Input (pick(k) in harness.h picks a colour): cell (i, j) painted with the
// left button; row j painted in one stroke.
Script paint(int i, int j);
Script paint_row(int j);
// Ends a script with the pointer out of the way of the grid and the preview.
Script& park(Script& s);

// A tile with a stroke along the top row, two single cells and a corner,
// in four colours: no mirror, turn or shift of it looks the same.
Tile sample_picture();
Script paint_sample();
Tile striped_picture();

// One run of either program in a working directory that outlives it.
template <typename EditionType>
struct RunIn {
  explicit RunIn(const std::filesystem::path& dir) : files(dir) {}
  void run(Script s) {
    backend.append(park(s));
    ASSERT_EQ(run_editor(editor, ""), 0);
    hide_pointer(editor);
  }
  Screen screen;
  ScriptedBackend backend;
  Files files;
  EditionType edition;
  Editor editor{screen, backend, files, edition};
};

}  // namespace mox::test
