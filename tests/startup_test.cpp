/*
 * Checks the parsing of the palette argument and what a start and an end leave on disk and on the
 * text screen. Together the failing starts pin down an order: the palette library is looked for
 * first, then the catalogue's upkeep runs, then graphics mode is entered. A failure at one step
 * must leave the later ones undone, and both kinds return 1.
 */
#include <gtest/gtest.h>

#include "shell/command_line.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

TEST(StartPalette, ReadsTheCommandLineAsTheEditorDoes) {
  struct Case {
    const char* text;
    int palette;  // 0: rejected, palette 1 is used
  };
  // The number is rounded before the range 1 to 100 is applied, with halves going to the even
  // neighbour: 2.5 gives 2, 3.5 gives 4, and 100.6 becomes 101 and is rejected. Reading stops at
  // the first character that does not fit, so 12abc is 12, and an exponent is not read, so 1e2 is
  // 1.
  const Case cases[] = {
      {"", 0},    {"100", 100},  {"101", 0},     {"0", 0},      {"-3", 0},  {"abc", 0},
      {"2.6", 3}, {"0.4", 0},    {"  7", 7},     {"12abc", 12}, {"2.5", 2}, {"3.5", 4},
      {"+5", 5},  {"99.5", 100}, {"100.4", 100}, {"100.6", 0},  {".9", 1},  {"1e2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = parse_start_palette(c.text);
    if (c.palette == 0) {
      EXPECT_FALSE(got.has_value());
    } else {
      // Stops here on an empty result, which must not be dereferenced below.
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.palette);
    }
  }
}

TEST(StartUp, MissingLibraryEndsBeforeGraphicsAndLeavesTheCatalogue) {
  EditorRun<> run(/*with_library=*/false);
  // This record has no tile file, so the upkeep would drop it. Its 10 bytes still being there
  // shows that the upkeep did not run.
  write_file(run.file("moxidx.dat"), {'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0});
  EXPECT_EQ(run.run(Script{}), 1);
  EXPECT_EQ(run.backend.text_log(), "Palettes.dat file is missing!!!\n");
  EXPECT_EQ(run.backend.text_row(0), "Palettes.dat file is missing!!!");
  EXPECT_FALSE(run.backend.in_graphics_mode());
  EXPECT_EQ(read_file(run.file("moxidx.dat")).size(), 10u);
}

TEST(StartUp, DirectoryNamedLikeTheLibraryCountsAsMissing) {
  EditorRun<> run(false);
  // The path exists here, so a bare test for existence would not be enough.
  std::filesystem::create_directory(run.file("palettes.dat"));
  EXPECT_EQ(run.run(Script{}), 1);
  EXPECT_EQ(run.backend.text_row(0), "Palettes.dat file is missing!!!");
}

TEST(StartUp, EscStoresThePaletteAndSaysFarewell) {
  EditorRun<> run;
  // Spoil record 3 on disk: Esc must write the palette on display back.
  auto lib = test_palette_library();
  // Records are 768 bytes and numbered from 1, so record 3 covers bytes 1536 to 2303.
  std::fill(lib.begin() + 2 * 768, lib.begin() + 3 * 768, 7);
  write_file(run.file("palettes.dat"), lib);
  EXPECT_EQ(run.run(Script{}.idle(3), "3"), 0);
  EXPECT_EQ(run.editor.PaletteNumber, 3);
  auto after = read_file(run.file("palettes.dat"));
  // 100 records of 768 bytes: storing one palette must not change the file's length.
  ASSERT_EQ(after.size(), 76800u);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(after[2 * 768 + i], 7 & 0x3F);
  EXPECT_FALSE(run.backend.in_graphics_mode());
  // rfind from position 0 tests for a beginning, so the rest of the row is left open.
  EXPECT_EQ(run.backend.text_row(0).rfind("Thank You for using Mox by", 0), 0u);
  EXPECT_EQ(run.backend.text_row(1), "Please E-Mail any comments if you like or");
  EXPECT_EQ(run.backend.text_row(3), "");
}

TEST(StartUp, WithoutAScreenNothingIsStoredAndNoFarewellIsShown) {
  EditorRun<> run;
  auto lib = test_palette_library();
  std::fill(lib.begin(), lib.begin() + 768, 7);
  write_file(run.file("palettes.dat"), lib);
  // A record whose tile file is gone: the catalogue's upkeep still drops it.
  write_file(run.file("moxidx.dat"), {'G', 'O', 'N', 'E', ' ', ' ', ' ', ' ', 1, 0});
  // Must be set before the run, which tries to enter graphics mode as it starts.
  run.backend.graphics_mode_fails = true;
  EXPECT_EQ(run.run(Script{}.press('C')), 1);
  EXPECT_EQ(read_file(run.file("palettes.dat")), lib);
  EXPECT_TRUE(read_file(run.file("moxidx.dat")).empty());
  EXPECT_NE(run.backend.text_log().find("Rebuilding Index"), std::string::npos);
  EXPECT_EQ(run.backend.text_log().find("Thank You"), std::string::npos);
  EXPECT_EQ(run.backend.text_log().find("unexpected"), std::string::npos);
  // The scripted C is there to be left unread: without a screen no input is taken.
  EXPECT_EQ(run.backend.passes_read(), 0);
}

}  // namespace
}  // namespace mox::test
