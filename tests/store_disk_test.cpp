#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tests/store_test_support.h"

namespace mox::test {
namespace {

// A small memory file system over a test's working directory, so that the
// save meets a real full or read-only disk, not only the injected failure
// of Files::fail_write. Mounting needs the right to mount; without it the
// tests are skipped (the fail_write cases in store_save_test.cpp stand in).
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& dir, size_t bytes) : dir_(dir) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(dir_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  bool make_read_only() {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Takes up every free block with a filler file.
  void fill() {
    std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::vector<char> block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

struct Setting {
  Bytes old_tile, catalogue;
};

// A library, a listed tile STONE and nothing else on the small disk.
Setting set_up(StoreRun& run) {
  write_file(run.file("palettes.dat"), test_palette_library());
  Setting s{tile_file_bytes(random_tile(31)), catalogue_bytes({{"STONE", 2}})};
  write_file(run.file("STONE.mox"), s.old_tile);
  write_file(run.file("moxidx.dat"), s.catalogue);
  return s;
}

// S, STONE, Enter over a new picture: the save fails, the prompt line says
// why until a key, the dialog asks again with the names empty, and the disk
// holds what it held.
void save_fails(StoreRun& run, const Setting& before, const std::string& reason) {
  const auto names = directory_names(run.dir.path());
  Script s = Script{}.idle(1).press('S').type("STONE").press(key::kEnter);
  const int told = next_pass(s);
  s.press(' ');
  const int again = next_pass(s);
  s.press(key::kEsc);
  run.at(0, [&] {
    PointerHidden hidden(run.editor);
    draw_tile(run.screen, random_tile(32), 411, 151);
  });
  bool said = false, prompt = false, field = false;
  std::string name = "?";
  run.at(told, [&] {
    said = shows_text(run.screen, "STONE.mox cannot be written: " + reason + " - press a key", 100,
                      445);
  });
  Bytes tile_then, catalogue_then;
  std::vector<std::string> names_then;
  run.at(again, [&] {
    prompt = shows_text(run.screen, "Enter Save Filename (8 char.) ->", screen_map::kPrompt);
    field = name_field_shows(run.screen, "");
    name = run.editor.CurrentFileName;
    tile_then = read_file(run.file("STONE.mox"));
    catalogue_then = read_file(run.file("moxidx.dat"));
    names_then = directory_names(run.dir.path());
  });
  run.run(s);
  EXPECT_TRUE(said);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(field);
  EXPECT_EQ(name, "");
  EXPECT_EQ(tile_then, before.old_tile);
  EXPECT_EQ(catalogue_then, before.catalogue);
  EXPECT_EQ(names_then, names);
}

TEST(SaveOnADisk, AFullDiskKeepsTheOldTile) {
  StoreRun run(false);
  SmallDisk disk(run.dir.path(), 128 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount: " << std::strerror(errno);
  const Setting before = set_up(run);
  disk.fill();
  save_fails(run, before, "No space left on device");
}

TEST(SaveOnADisk, AReadOnlyDiskKeepsTheOldTile) {
  StoreRun run(false);
  SmallDisk disk(run.dir.path(), 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount: " << std::strerror(errno);
  const Setting before = set_up(run);
  ASSERT_TRUE(disk.make_read_only());
  save_fails(run, before, "Read-only file system");
  // The palette was not changed: Esc has nothing to store and ends as always.
  EXPECT_EQ(run.backend.text_row(0).rfind("Thank You", 0), 0u);
}

TEST(SaveOnADisk, OnAReadOnlyDiskEscSaysThePaletteWasNotStoredAndEndsWithStatusOne) {
  StoreRun run(false);
  SmallDisk disk(run.dir.path(), 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount: " << std::strerror(errno);
  const Setting before = set_up(run);
  const Bytes library = read_file(run.file("palettes.dat"));
  ASSERT_TRUE(disk.make_read_only());
  EXPECT_EQ(run.run(Script{}.press(key::kF2)), 1);
  EXPECT_EQ(run.backend.text_row(0).rfind("Palette 1 was not stored: ", 0), 0u)
      << run.backend.text_row(0);
  EXPECT_EQ(run.backend.text_log().find("Thank You"), std::string::npos);
  EXPECT_EQ(read_file(run.file("palettes.dat")), library);
}

}  // namespace
}  // namespace mox::test
