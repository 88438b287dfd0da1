/*
 * Drives the editor with scripted + and - keys and checks the palette left, the palette entered
 * and palettes.dat between the two. The on_pass hook runs just before a pass reads its key, so the
 * effect of a key is seen one pass later. Each run is given its starting palette as text and ends
 * on Esc, which may store as well; a file read inside the hook and one read after the run are
 * therefore different moments. Expected contents come from the generated test palettes, compared
 * one 768-byte record at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/colour_test_support.h"

namespace mox::test {
namespace {

using colour::pick;
using colour::pixels;
using colour::registers;
using colour::shows_only;

// Palettes count from 1 and hold 256 colours of three bytes, so record 5 is bytes 3072 to 3839. A
// file that ends inside the record gives an empty vector, which equals no whole palette and makes
// the comparison fail.
std::vector<uint8_t> record(const std::vector<uint8_t>& file, int n) {
  const size_t at = static_cast<size_t>(n - 1) * 768;
  if (file.size() < at + 768) return {};
  return std::vector<uint8_t>(file.begin() + static_cast<long>(at),
                              file.begin() + static_cast<long>(at + 768));
}

TEST(PaletteStep, AtTheLimitsNothingIsStoredOrDrawn) {
  struct Case {
    const char* start;
    int key;
  };
  for (const Case c : {Case{"100", '+'}, Case{"1", '-'}}) {
    SCOPED_TRACE(c.start);
    EditorRun<> run;
    int writes = 0;
    // Returning false lets the write go ahead; the hook serves only to count the writes to the
    // library.
    run.files.fail_write = [&](const std::string& name) {
      if (name == "palettes.dat") ++writes;
      return false;
    };
    std::vector<uint8_t> screen_before, screen_after, regs_before, regs_after;
    // Stays -1 if the pass after the key never comes, so a run that ends early cannot pass for one
    // with zero writes.
    int writes_after_key = -1;
    Script s = Script{}.idle(1);
    // The pass numbers follow from the script as built so far, so each must be taken at its place
    // between the presses.
    const int at_key = next_pass(s);
    s.press(c.key);
    const int after_key = next_pass(s);
    s.idle(1);
    run.backend.on_pass = [&](int pass) {
      if (pass == at_key) screen_before = pixels(run.screen), regs_before = registers(run.screen);
      if (pass == after_key) {
        screen_after = pixels(run.screen), regs_after = registers(run.screen);
        writes_after_key = writes;
      }
    };
    run.run(s, c.start);
    EXPECT_EQ(writes_after_key, 0);
    EXPECT_EQ(writes, 0);  // nor on Esc: the palette was not changed
    EXPECT_EQ(run.editor.PaletteNumber, std::stoi(c.start));
    EXPECT_EQ(screen_before, screen_after);
    EXPECT_EQ(regs_before, regs_after);
  }
}

TEST(PaletteStep, ThePaletteLeftIsStoredWithItsEditsAndComesBackWithThem) {
  // Colour 30 of palette 5 is (35, 36, 37); F1 makes its red 34. Palette 6
  // has (36, 37, 38) there.
  EditorRun<> run;
  std::vector<uint8_t> file_on_6, regs_on_6, regs_back_on_5;
  CurrentColourState colour_on_6;
  run.backend.on_pass = [&](int pass) {
    // Passes count from 0: the pick takes 0 and 1, F1 is read on 2 and + on 3, so pass 4 is the
    // first to show palette 6. The - is read on pass 4 itself, and pass 5 shows palette 5 again.
    if (pass == 4) {
      file_on_6 = read_file(run.file("palettes.dat"));
      regs_on_6 = registers(run.screen);
      colour_on_6 = run.editor.CurrentColour;
      EXPECT_TRUE(shows_only(run.screen, screen_map::kRedValue, " 36 ", 4));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kGreenValue, " 37 ", 4));
      EXPECT_TRUE(shows_only(run.screen, screen_map::kBlueValue, " 38 ", 4));
    }
    if (pass == 5) regs_back_on_5 = registers(run.screen);
  };
  run.run(pick(30).press(key::kF1).press('+').press('-'), "5");

  auto edited = test_palette(5);
  edited[90] = 34;
  EXPECT_EQ(record(file_on_6, 5), edited);
  EXPECT_EQ(record(file_on_6, 6), test_palette(6));
  EXPECT_EQ(regs_on_6, test_palette(6));
  // The chosen index survives the step, while its three values are taken afresh from the new
  // palette.
  EXPECT_EQ(colour_on_6.index, 30);
  EXPECT_EQ(colour_on_6.red, 36);
  EXPECT_EQ(colour_on_6.green, 37);
  EXPECT_EQ(colour_on_6.blue, 38);
  EXPECT_EQ(regs_back_on_5, edited);
  EXPECT_EQ(run.editor.CurrentColour.red, 34);
  // Esc stored the palette on display again; the others are untouched.
  auto file = read_file(run.file("palettes.dat"));
  ASSERT_EQ(file.size(), 76800u);
  EXPECT_EQ(record(file, 5), edited);
  for (int n : {1, 4, 6, 100}) EXPECT_EQ(record(file, n), test_palette(n)) << n;
}

TEST(PaletteStep, BeyondTheEndOfAShortLibraryIsBlackAndStoringExtendsByThatRecord) {
  // Three whole palettes, then `tail` bytes of a fourth. Palette 4 is left
  // unchanged, palette 5 changed by F2 on colour 1.
  for (int tail : {0, 100}) {
    SCOPED_TRACE(tail);
    EditorRun<> run;
    auto lib = test_palette_library(4);
    // A tail of 100 bytes holds 33 whole colours and the red of colour 33, so the library also
    // ends in the middle of a colour.
    lib.resize(3 * 768 + static_cast<size_t>(tail));
    write_file(run.file("palettes.dat"), lib);

    std::vector<uint8_t> regs_on_4, regs_on_5;
    size_t size_on_4 = 0, size_on_5 = 0;
    std::vector<uint8_t> file_on_5;
    Script s = Script{}.press('+');
    const int on_4 = next_pass(s);
    s.press('+');
    const int on_5 = next_pass(s);
    s.press(key::kF2);
    run.backend.on_pass = [&](int pass) {
      if (pass == on_4)
        regs_on_4 = registers(run.screen), size_on_4 = read_file(run.file("palettes.dat")).size();
      if (pass == on_5) {
        regs_on_5 = registers(run.screen);
        file_on_5 = read_file(run.file("palettes.dat"));
        size_on_5 = file_on_5.size();
      }
    };
    run.run(s, "3");

    std::vector<uint8_t> fourth = test_palette(4);
    std::fill(fourth.begin() + tail, fourth.end(), 0);
    EXPECT_EQ(regs_on_4, fourth);
    EXPECT_EQ(size_on_4, lib.size());  // loading does not write
    EXPECT_EQ(size_on_5, lib.size());  // nor leaving a palette unchanged
    EXPECT_EQ(regs_on_5, std::vector<uint8_t>(768, 0));
    // Esc on palette 5 stores its change and so extends the file.
    const auto file = read_file(run.file("palettes.dat"));
    EXPECT_EQ(file.size(), 5u * 768);
    EXPECT_EQ(record(file, 4), fourth);
    std::vector<uint8_t> fifth(768, 0);
    // Byte 3 is the red of colour 1, raised by F2 from the black 0 that the absent record was read
    // as.
    fifth[3] = 1;
    EXPECT_EQ(record(file, 5), fifth);
  }
}

TEST(PaletteStep, AShorterLabelLeavesNoDigitOfTheLongerOne) {
  struct Case {
    const char* start;
    int key;
    const char* label;
  };
  const Case cases[] = {
      {"10", '-', "Palette# 9 "},
      {"9", '+', "Palette# 10 "},
      {"100", '-', "Palette# 99 "},
  };
  // The blank that ends each label covers the old last digit: in going from 10 to 9 it lands on
  // the 0. The width of 13 is that of the longest label, "Palette# 100 ".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EditorRun<> run;
    run.run(Script{}.press(c.key), c.start);
    EXPECT_TRUE(shows_only(run.screen, screen_map::kPaletteNumber, c.label, 13));
  }
}

}  // namespace
}  // namespace mox::test
