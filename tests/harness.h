#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editions/moxedit/edit_edition.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/scripted/script.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"
#include "tile/tile.h"

namespace mox::test {

// A fresh working directory under the system's temporary folder, removed
// again at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// 100 palettes in which palette n has every component of colour i equal to
// (i + n) mod 64, except colour 0 black and colour 24 white, so that tests
// can tell palettes and entries apart.
std::vector<uint8_t> test_palette_library(int palettes = 100);
uint8_t test_palette_byte(int palette, int colour, int component);
// Palette n of that library, 768 bytes.
std::vector<uint8_t> test_palette(int n);

void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::filesystem::path& p);

// One editor run in its own working directory with the scripted backend.
template <typename EditionType = EditEdition>
class EditorRun {
 public:
  explicit EditorRun(bool with_library = true) {
    if (with_library) write_file(dir.path() / "palettes.dat", test_palette_library());
  }

  // Runs the editor on the script until it ends; returns the exit status.
  int run(const Script& script, const std::string& command_line = "") {
    backend.append(script);
    return run_editor(editor, command_line);
  }

  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
  int pixel(int x, int y) const { return screen.pixels()[y * Screen::kWidth + x]; }

  TempDir dir;
  Screen screen;
  ScriptedBackend backend;
  Files files{dir.path()};
  EditionType edition;
  Editor editor{screen, backend, files, edition};
};

// A number as a read-out shows it, with a blank on each side: " 42 ".
// Built by appending, as GCC 12 warns wrongly (-Wrestrict) about
// "literal" + std::string.
inline std::string readout_text(int value) {
  std::string text(" ");
  text.append(std::to_string(value)).append(" ");
  return text;
}

// The middle of colour k's box in the palette strip: colours 0 to 127 in
// the upper row, 128 to 255 in the lower, 5 pixels each.
inline std::pair<int, int> strip_point(int k) {
  return {5 * (k % 128) + 2, k < 128 ? 465 : 475};
}

// Right click on colour k in the strip: that colour becomes the current one.
inline Script pick(int k) {
  auto [x, y] = strip_point(k);
  return Script{}.click(x, y, 2);
}

// The pass at which the script's next entry will be read.
inline int next_pass(const Script& s) {
  return static_cast<int>(s.passes().size());
}

// The tile after one arrow key in the shift mode: one pixel the arrow's way.
inline Tile shifted_by_arrow(const Tile& t, int arrow) {
  switch (arrow) {
    case key::kUp:
      return shift(t, 0, -1);
    case key::kDown:
      return shift(t, 0, 1);
    case key::kLeft:
      return shift(t, -1, 0);
    default:
      return shift(t, 1, 0);
  }
}

}  // namespace mox::test
