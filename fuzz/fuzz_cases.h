#pragma once

// What each fuzz harness does with one input, shared with the regression
// tests that replay every input a harness ever crashed on. Header-only, so
// that the tests compile it with their own compiler and sanitizers.

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "editions/moxedit/edit_edition.h"
#include "editions/moxedit/show_gif.h"
#include "formats/gif_picture.h"
#include "formats/tile_file.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted/script.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"

namespace mox::fuzz {

// A working directory of its own, in memory where the system has a tmpfs.
// Each input starts from an empty one, so no run sees what the one before
// it left.
class WorkDir {
 public:
  WorkDir() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "mox-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
      std::filesystem::remove_all(entry.path(), ec);
    }
  }

  void write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::FILE* f = std::fopen((path_ / name).c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + name);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

 private:
  std::filesystem::path path_;
};

// A small palette library of `palettes` records with distinct colours.
inline std::vector<uint8_t> palette_library(int palettes) {
  std::vector<uint8_t> bytes;
  for (int n = 1; n <= palettes; ++n) {
    for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<uint8_t>((i + n) % 64));
  }
  return bytes;
}

// A tile file of the program's layout in one colour.
inline std::vector<uint8_t> tile_file(uint8_t colour) {
  std::vector<uint8_t> bytes = {0xFD, 0, 0xA0, 0, 0, 0x44, 0x06, 39, 0, 39, 0};
  bytes.resize(7 + kTileBlockBytes, colour);
  return bytes;
}

// The whole nine-slot editor on the scripted backend in `dir`, from start-up
// to shutdown. Returns the exit status.
inline int run_editor_in(const std::filesystem::path& dir, const Script& script,
                         const std::string& command_line = "") {
  // The screen is too big for the stack once the sanitizers pad it.
  auto screen = std::make_unique<Screen>();
  ScriptedBackend backend(script);
  Files files(dir);
  EditEdition edition;
  Editor editor(*screen, backend, files, edition);
  return run_editor(editor, command_line);
}

// Where a harness found the program doing what it must never do.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// GIF import: the input is a .gif file drawn by show_gif as the import draws
// it, into the slot block, then once more in exclusive-or over the screen's
// corner, where rows and columns fall off the top and the left.
inline void gif_case(const WorkDir& dir, std::span<const uint8_t> input) {
  dir.write("PIC.gif", input);
  const auto file = dir.path() / "PIC.gif";
  // Screens made once, for speed: only the slot block of the first can
  // change, and it is cleared for every input; the second takes the
  // exclusive-or drawing and is never looked at.
  static const auto screen = std::make_unique<Screen>();
  static const auto scratch = std::make_unique<Screen>();
  screen->draw_filled_box(kModeReplace, 0, 411, 151, 530, 270);
  screen->set_view(411, 151, 530, 270);
  const int status = show_gif(*screen, kModeReplace, 411, 151, file);
  screen->set_view(0, 0, Screen::kWidth - 1, Screen::kHeight - 1);
  if (status != kGifDrawn && status != kGifNotOpened && status != kGifNotGif &&
      status != kGifDataError) {
    broken("show_gif returned an unknown status");
  }
  // Nothing outside the view may change from colour 0.
  static const std::array<uint8_t, Screen::kWidth> blank{};
  for (int y = 0; y < Screen::kHeight; ++y) {
    const uint8_t* row = screen->pixels() + y * Screen::kWidth;
    const bool block_rows = y >= 151 && y <= 270;
    const bool outside = block_rows
                             ? std::memcmp(row, blank.data(), 411) != 0 ||
                                   std::memcmp(row + 531, blank.data(), Screen::kWidth - 531) != 0
                             : std::memcmp(row, blank.data(), blank.size()) != 0;
    if (outside) broken("show_gif drew outside the view");
  }
  if (status == kGifDrawn) show_gif(*scratch, kModeXor, -5, -3, file);

  // The decoder reads the same picture from memory as from the file.
  struct Digest : GifRowSink {
    uint64_t sum = 0;
    void start(const GifImage& i) override {
      sum = (((sum * 31 + i.left) * 31 + i.top) * 31 + i.width) * 31 + i.height;
    }
    void row(int y, std::span<const uint8_t> pixels) override {
      sum = sum * 1000003 + static_cast<uint64_t>(y);
      for (uint8_t p : pixels) sum = sum * 131 + p;
    }
  } from_file, from_memory;
  const GifStatus by_file = decode_gif_file(file, from_file);
  const GifStatus by_bytes = decode_gif_bytes(input, from_memory);
  if (by_file != by_bytes || from_file.sum != from_memory.sum) {
    broken("the GIF decoder read memory and the file differently");
  }
}

// Tile files: the input is TILE.mox, loaded by the whole editor into the
// slot (L, N, TILE, Enter) and into the preview (Alt+L, TILE, Enter), then
// saved again.
inline void tile_reader_case(const WorkDir& dir, std::span<const uint8_t> input) {
  dir.clear();
  dir.write("palettes.dat", palette_library(2));
  dir.write("TILE.mox", input);
  Script keys;
  keys.press('L').press('N').type("TILE").press(key::kEnter);
  keys.press(key::kEsc);  // leaves the restarted dialog after a failed load
  keys.press(key::kAltL).type("TILE").press(key::kEnter).press(key::kEsc);
  keys.press('S').type("COPY").press(key::kEnter);
  run_editor_in(dir.path(), keys);

  // The bytes decode as the file reads: the bounded read misses nothing.
  dir.write("TILE.mox", input);
  TileImage from_bytes{}, from_file{};
  const TileDecode by_bytes = decode_tile(input, from_bytes);
  const TileDecode by_file = read_tile_over(Files(dir.path()), "TILE.mox", from_file);
  if (by_bytes != by_file || from_bytes != from_file) {
    broken("a tile file decoded differently from its bytes");
  }
}

// The catalogue: the input is moxidx.dat. Start-up rebuilds it against a few
// tile files, the browser walks it in both load modes, and a save adds to it
// before a last browse.
inline void catalogue_case(const WorkDir& dir, std::span<const uint8_t> input) {
  dir.clear();
  dir.write("palettes.dat", palette_library(3));
  const char* const tiles[] = {"A", "B", "C", "BRICK", "TILE"};
  for (int i = 0; i < 5; ++i) {
    dir.write(std::string(tiles[i]) + ".mox", tile_file(static_cast<uint8_t>(10 + i)));
  }
  dir.write("moxidx.dat", input);
  Script keys;
  keys.press('L').press('N').press(key::kDown).press(key::kDown).press(key::kDown);
  keys.press(key::kUp).press(key::kEnter);
  keys.press(key::kAltL).press(key::kUp).press(key::kDown).press(key::kDown).press(key::kEnter);
  keys.press('S').type("NEW").press(key::kEnter);
  keys.press('L').press(key::kDown).press(key::kUp).press(key::kUp).press(key::kEnter);
  keys.press(key::kEsc);
  run_editor_in(dir.path(), keys);
}

// The palette library: the input is palettes.dat. Start-up loads a palette
// near the end of what the file holds, then the palette keys step through
// the library, each step storing the palette on display first.
inline void palette_library_case(const WorkDir& dir, std::span<const uint8_t> input) {
  dir.clear();
  dir.write("palettes.dat", input);
  const int start = std::clamp(static_cast<int>(input.size() / 768) + 1, 1, 100);
  Script keys;
  keys.press('-').press('+').press('+').press('P').idle(3).press('-');
  run_editor_in(dir.path(), keys, std::to_string(start));
}

}  // namespace mox::fuzz
