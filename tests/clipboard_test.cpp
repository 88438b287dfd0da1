// Ctrl+Ins and Shift+Ins: a tile's picture copied and pasted, between
// moxedit's slots and, through the clipboard file, between runs and
// between the two programs.

#include <gtest/gtest.h>

#include "canvas/pointer.h"
#include "formats/clipboard_file.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

struct Directory {
  Directory() { write_file(dir.path() / "palettes.dat", test_palette_library()); }
  std::filesystem::path clipboard() const { return dir.path() / ".moxclip"; }
  TempDir dir;
};

Script save_as(const std::string& name) {
  return Script{}.press('S').type(name).press(key::kEnter);
}

constexpr int kCopy = key::kCtrlInsert;
constexpr int kPaste = key::kShiftInsert;

TEST(Clipboard, MoxeditPastesASlotsPictureIntoAnotherAsOneUnnamedStep) {
  Directory d;
  RunIn<EditEdition> edit(d.dir.path());
  Script s = paint_sample().append(save_as("PATH")).press(kCopy).press('3');
  const int before_paste = next_pass(s);
  s.press(kPaste);
  const int pasted = next_pass(s);
  s.press(key::kCtrlZ);
  bool grid_followed = false, name_empty = false, slot3_blank_before = false;
  edit.backend.on_pass = [&](int pass) {
    PointerHidden hidden(edit.editor);
    if (pass == before_paste) slot3_blank_before = shows_picture(edit.screen, Tile{}, 491, 231);
    if (pass == pasted) {
      grid_followed =
          shows_picture(edit.screen, sample_picture(), 491, 231) && grid_follows_tile(edit.screen);
      name_empty = edit.editor.SlotTable[3].name.empty() && edit.editor.CurrentFileName.empty() &&
                   shows_text(edit.screen, "Filename =         ", screen_map::kNameField);
    }
  };
  edit.run(s);
  EXPECT_TRUE(slot3_blank_before);
  EXPECT_TRUE(grid_followed);
  EXPECT_TRUE(name_empty);
  // Ctrl+Z took the paste back; slot 7 kept its picture and name.
  EXPECT_TRUE(shows_picture(edit.screen, Tile{}, 491, 231));
  EXPECT_EQ(edit.editor.SlotTable[7].name, "PATH");
  EXPECT_EQ(edit.editor.CurrentSlot, 3);
  EXPECT_EQ(edit.backend.beeps(), 0);
  // The clipboard file holds the picture as a tile file does.
  const std::vector<uint8_t> clip = read_file(d.clipboard());
  ASSERT_EQ(clip.size(), 1611u);
  std::vector<uint8_t> tile = read_file(d.dir.path() / "PATH.mox");
  for (size_t i : {1u, 2u, 3u, 4u}) tile[i] = clip[i];
  EXPECT_TRUE(clip == tile);
}

TEST(Clipboard, ATilePassesBetweenTheTwoProgramsBothWays) {
  Directory d;
  {
    RunIn<SoloEdition> solo(d.dir.path());
    solo.run(paint_sample().press(kCopy));
  }
  // The unsaved work each run leaves is not what this test is about: no
  // run asks about it.
  const auto forget_unsaved_work = [&] {
    std::filesystem::remove_all(d.dir.path() / ".mox-recovery");
  };
  forget_unsaved_work();
  {
    // Into the current slot; then its picture, turned, goes back.
    RunIn<EditEdition> edit(d.dir.path());
    Script s = Script{}.press(kPaste);
    const int pasted = next_pass(s);
    s.press('R').press(kCopy);
    bool shown = false;
    edit.backend.on_pass = [&](int pass) {
      if (pass != pasted) return;
      PointerHidden hidden(edit.editor);
      shown = shows_picture(edit.screen, sample_picture()) && grid_follows_tile(edit.screen);
    };
    edit.run(s);
    EXPECT_TRUE(shown);
  }
  forget_unsaved_work();
  {
    // Three more quarter turns of the turned tile give the sample back.
    RunIn<SoloEdition> solo(d.dir.path());
    solo.run(save_as("OLD").press(kPaste).press('R').press('R').press('R'));
    EXPECT_TRUE(shows_picture(solo.screen, sample_picture()));
    EXPECT_TRUE(preview_follows_tile(solo.screen));
    EXPECT_TRUE(grid_follows_tile(solo.screen));
    // The pasted tile has no name until it is saved.
    EXPECT_EQ(solo.editor.CurrentFileName, "");
    // Two for the start palette that the empty command line does not give.
    EXPECT_EQ(solo.backend.beeps(), 2);
  }
}

TEST(Clipboard, NothingToPasteBeepsAndChangesNothing) {
  std::vector<uint8_t> not_a_tile(1611, 0);
  const uint8_t header[] = {0xFD, 0, 0, 0, 0, 0x44, 0x06, 19, 0, 39, 0};
  std::copy(std::begin(header), std::end(header), not_a_tile.begin());
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"no clipboard file", {}},
      {"a clipboard file cut short", std::vector<uint8_t>(1610, 0)},
      {"a clipboard file of no 40 by 40 tile", not_a_tile},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    Directory d;
    if (!file.empty()) write_file(d.clipboard(), file);
    RunIn<EditEdition> edit(d.dir.path());
    edit.run(paint_sample().append(save_as("KEEP")).press(kPaste));
    EXPECT_EQ(edit.backend.beeps(), 1);
    EXPECT_TRUE(shows_picture(edit.screen, sample_picture()));
    EXPECT_EQ(edit.editor.SlotTable[7].name, "KEEP");
    EXPECT_EQ(edit.editor.history.slot(7).done.size(), 4u);  // the painting's strokes only
  }
}

TEST(Clipboard, ACopyThatCannotBeWrittenBeepsAndStillServesTheRun) {
  Directory d;
  // An older copy from another run is in the file.
  write_clipboard(Files(d.dir.path()), striped_picture());
  RunIn<EditEdition> edit(d.dir.path());
  edit.files.fail_write = [](const std::string& name) { return name == ".moxclip"; };
  edit.run(paint_sample().press(kCopy).press('1').press(kPaste));
  EXPECT_EQ(edit.backend.beeps(), 1);
  EXPECT_TRUE(shows_picture(edit.screen, sample_picture(), 411, 231));
  EXPECT_EQ(*read_clipboard(Files(d.dir.path())), striped_picture());
}

}  // namespace
}  // namespace mox::test
