/*
 * Checks the window title at two levels: the text composed from a given state, and the titles a
 * running editor shows as keys change that state. The running tests record one title per pass,
 * taken before that pass's key is handled, so the effect of a key appears in the entry after its
 * own.
 */
#include "canvas/window_title.h"

#include <gtest/gtest.h>

#include "editions/moxsolo/solo_edition.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

TEST(WindowTitle, ComposedFromTheStateItShows) {
  struct Case {
    TitleState state;
    const char* want;
  };
  // The delay appears only while cycling is on, even when it is 0, and is otherwise left out
  // whatever its value. A shift offset appears whenever one is present, so +0 +0 is shown too.
  const Case cases[] = {
      {{"moxedit", "", 1, false, 150, {}, ""}, "moxedit - palette 1"},
      {{"moxedit", "GRASS", 3, true, 40, {}, ""}, "moxedit - GRASS - palette 3 - cycling 40"},
      {{"moxedit", "GRASS", 3, false, 40, {}, ""}, "moxedit - GRASS - palette 3"},
      {{"moxsolo", "", 100, true, 0, {}, ""}, "moxsolo - palette 100 - cycling 0"},
      {{"moxedit", "GRASS", 3, true, 40, Point{3, -2}, ""},
       "moxedit - GRASS - palette 3 - cycling 40 - shift +3 -2"},
      {{"moxsolo", "", 2, false, 150, Point{0, 0}, ""}, "moxsolo - palette 2 - shift +0 +0"},
      {{"moxedit", "", 1, false, 150, {}, "a hint"}, "moxedit - palette 1 - a hint"},
  };
  for (const Case& c : cases) EXPECT_EQ(compose_window_title(c.state), c.want);
}

// The title at each pass of the script, taken before the pass's key.
template <typename Run>
std::vector<std::string>& record_titles(Run& run, std::vector<std::string>& titles) {
  // The callback keeps references to the run and the list, so both must live until the run is
  // over.
  run.backend.on_pass = [&](int) { titles.push_back(run.backend.window_title()); };
  return titles;
}

// P starts and stops cycling, and each < takes 10 off the delay. The last > comes when cycling is
// off, so the title stays plain.
TEST(WindowTitle, TellsCyclingAndItsDelayWhileCyclingRuns) {
  EditorRun<> run;
  std::vector<std::string> titles;
  record_titles(run, titles);
  run.run(Script{}.idle(1).press('P').press('<').press('<').press('P').press('>').idle(1));
  const std::vector<std::string> want = {
      "moxedit - palette 1",
      "moxedit - palette 1 - cycling 150",
      "moxedit - palette 1 - cycling 140",
      "moxedit - palette 1 - cycling 130",
      "moxedit - palette 1",
      "moxedit - palette 1",
  };
  // The title before each key is read, from the one before P on.
  ASSERT_GE(titles.size(), want.size() + 1);
  // Entry 0 belongs to the idle pass, so the comparison starts at entry 1, the pass that reads the
  // first P.
  EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.begin() + 1 + 6), want);
}

TEST(WindowTitle, TellsTheShiftOffsetWhileTheShiftModeRuns) {
  for (bool solo : {false, true}) {
    SCOPED_TRACE(solo ? "moxsolo" : "moxedit");
    std::vector<std::string> titles;
    Script s = Script{}.idle(1).press('*').press(key::kRight).press(key::kRight).press(key::kUp);
    // The offset goes round the 40-pixel tile and is shown from -19 to +20: 2 - 39 = -37, which is
    // the same as +3.
    for (int i = 0; i < 39; ++i) s.press(key::kLeft);
    s.press(key::kEnter).idle(8);
    // The two editions have different run types, so the shared checks take either one.
    auto check = [&](auto& run) {
      record_titles(run, titles);
      run.run(s);
      const std::string p = std::string(solo ? "moxsolo" : "moxedit") + " - palette 1";
      // Before the first arrow, after each of the first three, after 21
      // steps left, after 22 (which make 20 to the right), after all 39.
      EXPECT_EQ(titles[2], p + " - shift +0 +0");
      EXPECT_EQ(titles[3], p + " - shift +1 +0");
      EXPECT_EQ(titles[4], p + " - shift +2 +0");
      EXPECT_EQ(titles[5], p + " - shift +2 -1");
      EXPECT_EQ(titles[5 + 21], p + " - shift -19 -1");
      EXPECT_EQ(titles[5 + 22], p + " - shift +20 -1");
      EXPECT_EQ(titles[5 + 39], p + " - shift +3 -1");
      EXPECT_EQ(run.backend.window_title(), p);
    };
    if (solo) {
      EditorRun<SoloEdition> run;
      check(run);
    } else {
      EditorRun<> run;
      check(run);
    }
  }
}

// N declines the GIF question and opens the name prompt. The hint stays while a name is being
// typed, Down replaces it with the browsing keys and already shows the tile and its palette, and
// Enter removes the hint but keeps both.
TEST(WindowTitle, SaysThatTheArrowsBrowseWhileTheLoadPromptWaits) {
  StoreRun run;
  write_tile(run, "GRASS", random_tile(3));
  write_catalogue(run, {{"GRASS", 3}});
  std::vector<std::string> titles;
  record_titles(run, titles);
  run.run(Script{}.idle(1).press('L').press('N').press('G').press(key::kDown).press(key::kEnter));
  EXPECT_EQ(titles[3], "moxedit - palette 1 - Up or Down browses the catalogue");
  EXPECT_EQ(titles[4], "moxedit - palette 1 - Up or Down browses the catalogue");
  EXPECT_EQ(titles[5],
            "moxedit - GRASS - palette 3 - browsing: Up Down PgUp PgDn Home End, Enter or Esc "
            "ends");
  EXPECT_EQ(run.backend.window_title(), "moxedit - GRASS - palette 3");
}

TEST(WindowTitle, WithoutACatalogueTheLoadPromptGivesNoHint) {
  EditorRun<SoloEdition> run;
  std::vector<std::string> titles;
  record_titles(run, titles);
  run.run(Script{}.idle(1).press('L').press('A').press(key::kEsc));
  // Entry 3 is taken after A has been typed and before Esc, while the prompt is still open.
  EXPECT_EQ(titles[3], "moxsolo - palette 1");
}

// The one title set at the start must be the only one: neither the tile commands, the slot changes
// nor 2000 idle passes may set it again, even to the same text.
TEST(WindowTitle, IsSetOnlyWhenItChanges) {
  EditorRun<> run;
  Script s = Script{}.idle(1);
  const int before = next_pass(s);
  // Keys that change nothing the title shows, and a long idle stretch.
  s.press('M').press('R').press('C').move(100, 100).idle(2000).press('1').press('7');
  const int after = next_pass(s);
  int set_before = 0, set_after = 0;
  run.backend.on_pass = [&](int pass) {
    if (pass == before) set_before = run.backend.window_titles_set();
    if (pass == after) set_after = run.backend.window_titles_set();
  };
  run.run(s);
  EXPECT_EQ(set_before, 1);
  EXPECT_EQ(set_after, 1);
}

}  // namespace
}  // namespace mox::test
