// The palette library shared with other programs: an editor stores a
// palette only when it changed its colours, reads it again whenever it
// comes on display, stores it with every saved tile, and says so when the
// library cannot be written instead of ending.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "formats/palette_library.h"
#include "formats/recovery_file.h"
#include "platform/versions.h"
#include "tests/colour_test_support.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

using colour::registers;

Bytes record(const Bytes& file, int n) {
  const size_t at = static_cast<size_t>(n - 1) * 768;
  if (file.size() < at + 768) return {};
  return Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 768));
}

// What another program (moxtool palette import) does meanwhile: record n
// of the library becomes palette `as` of the test library.
void other_program_writes(StoreRun& run, int n, int as) {
  Bytes file = read_file(run.file("palettes.dat"));
  const Bytes colours = test_palette(as);
  std::copy(colours.begin(), colours.end(), file.begin() + static_cast<long>(n - 1) * 768);
  write_file(run.file("palettes.dat"), file);
}

Bytes library_record(const StoreRun& run, int n) {
  return record(read_file(run.file("palettes.dat")), n);
}

// The versions of palette n kept so far, oldest first.
std::vector<Bytes> kept_versions(const StoreRun& run, int n) {
  std::vector<Bytes> kept;
  for (const KeptVersion& v : list_versions(run.dir.path(), palette_version_folder(n))) {
    kept.insert(kept.begin(), read_file(v.file));
  }
  return kept;
}

TEST(PaletteStore, AnEditorThatOnlyShowedAPaletteLeavesWhatAnotherProgramWroteThere) {
  struct Case {
    const char* what;
    Script script;
  };
  const Case cases[] = {
      {"Esc", Script{}},
      {"+", Script{}.press('+')},
      {"browse", Script{}.press('L').press('N').press(key::kDown).press(key::kEnter)},
      {"S", Script{}.press('S').type("A").press(key::kEnter)},
      {"blend", Script{}.press('B').press(key::kEsc)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    write_tile(run, "RED", solid_tile(77));
    write_catalogue(run, {{"RED", 2}});
    run.at(1, [&] { other_program_writes(run, 1, 7); });
    run.run(Script{}.idle(2).append(c.script));
    EXPECT_EQ(library_record(run, 1), test_palette(7));
    EXPECT_TRUE(kept_versions(run, 1).empty());
  }
}

TEST(PaletteStore, APaletteComingOnDisplayIsReadAgainFromTheLibrary) {
  // Another program writes palette 1 while it is on display; whenever it
  // comes on display again, that is what it shows.
  struct Case {
    const char* what;
    Script script;
  };
  const Case cases[] = {
      {"+ then -", Script{}.press('+').press('-')},
      {"a browsed tile of palette 1",
       Script{}.press('L').press('N').press(key::kDown).press(key::kEnter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    write_tile(run, "ONE", solid_tile(77));
    write_catalogue(run, {{"ONE", 1}});
    run.at(1, [&] { other_program_writes(run, 1, 7); });
    Script s = Script{}.idle(2).append(c.script);
    const int after = next_pass(s);
    s.idle(1);
    Bytes shown;
    run.at(after, [&] { shown = registers(run.screen); });
    run.run(s);
    EXPECT_EQ(shown, test_palette(7));
  }
}

TEST(PaletteStore, WhenBothChangedAPaletteTheEditorsColoursWinAndTheOthersAreKept) {
  StoreRun run;
  run.at(2, [&] { other_program_writes(run, 1, 7); });
  run.run(Script{}.press(key::kF2).idle(2));
  Bytes want = test_palette(1);
  ++want[3];  // F2 on colour 1
  EXPECT_EQ(library_record(run, 1), want);
  EXPECT_EQ(kept_versions(run, 1), std::vector<Bytes>{test_palette(7)});
}

TEST(PaletteStore, AStoreOverTheEditorsOwnColoursKeepsNoVersion) {
  StoreRun run;
  run.run(Script{}.press(key::kF2).press('+').press('-').press(key::kF2));
  EXPECT_TRUE(kept_versions(run, 1).empty());
}

TEST(PaletteStore, SStoresThePaletteWithTheTileAndLaterChangesWithTheNextStore) {
  StoreRun run;
  Script s = Script{}.press(key::kF2).press('S').type("A").press(key::kEnter);
  const int saved = next_pass(s);
  s.press(key::kF2).idle(1);
  const int later = next_pass(s);
  s.press('+').idle(1);
  Bytes at_save, before_plus;
  run.at(saved, [&] { at_save = library_record(run, 1); });
  run.at(later, [&] { before_plus = library_record(run, 1); });
  run.run(s);
  Bytes want = test_palette(1);
  ++want[3];
  EXPECT_EQ(at_save, want);
  EXPECT_EQ(before_plus, want);
  ++want[3];
  EXPECT_EQ(library_record(run, 1), want);  // stored on +
  EXPECT_EQ(catalogue_of(read_file(run.file("moxidx.dat"))),
            (std::vector<std::pair<std::string, int>>{{"A", 1}}));
}

// The library may be read but not written (a user's own protection, a
// full disk).
void library_read_only(StoreRun& run) {
  run.files.fail_write = [](const std::string& name) { return name == "palettes.dat"; };
}

TEST(PaletteStore, APaletteStepThatCannotStoreStaysOnThePaletteAndSaysSo) {
  struct Case {
    const char* start;
    int key;
    const char* line;
  };
  const Case cases[] = {
      {"2", '+', "Palette 2 not stored in palettes.dat - press a key"},
      {"2", '-', "Palette 2 not stored in palettes.dat - press a key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StoreRun run;
    library_read_only(run);
    Script s = Script{}.press(key::kF2).press(c.key);
    const int told = next_pass(s);
    s.press('P');  // takes the line away and does nothing else
    const int gone = next_pass(s);
    s.idle(1);
    bool said = false, wiped = false, cycling = true;
    int number = 0;
    Bytes shown;
    run.at(told, [&] {
      said = shows_text(run.screen, c.line, screen_map::kPrompt);
      number = run.editor.PaletteNumber;
      shown = registers(run.screen);
    });
    run.at(gone, [&] {
      wiped = shows_text(run.screen, std::string(50, ' '), screen_map::kPrompt);
      cycling = run.editor.CyclingOn;
    });
    // Esc cannot store the change either: it says so and ends with status 1.
    EXPECT_EQ(run.run(s, c.start), 1);
    EXPECT_TRUE(said);
    EXPECT_TRUE(wiped);
    EXPECT_FALSE(cycling);
    EXPECT_EQ(number, 2);
    Bytes want = test_palette(2);
    ++want[3];
    EXPECT_EQ(shown, want);
    EXPECT_EQ(run.backend.text_row(0),
              "Palette 2 was not stored: cannot write palettes.dat: disk full");
    EXPECT_EQ(run.backend.text_log().find("Thank You"), std::string::npos);
    EXPECT_EQ(library_record(run, 2), test_palette(2));
  }
}

TEST(PaletteStore, APaletteThatCouldNotBeStoredIsKeptForRecoveryUntilAStoreGoesWell) {
  StoreRun run;
  bool writable = false;
  run.files.fail_write = [&writable](const std::string& name) {
    return !writable && name == "palettes.dat";
  };
  run.editor.recovery.delay_ms = 0;
  Script s = Script{}.press(key::kF2).press('+').press('X');
  const int after = next_pass(s);
  s.idle(1);
  std::optional<Recovery> kept;
  run.at(after, [&] {
    // The writer writes off the loop, a moment after the change.
    for (int i = 0; i < 200 && !kept; ++i) {
      const auto found = list_recoveries(run.dir.path());
      if (!found.empty()) kept = found.front().recovery;
      if (!kept) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writable = true;
  });
  EXPECT_EQ(run.run(s), 0);  // Esc stores it now
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->palette_unsaved);
  EXPECT_EQ(kept->palette_number, 1);
  Bytes want = test_palette(1);
  ++want[3];
  EXPECT_EQ(Bytes(kept->palette.begin(), kept->palette.end()), want);
  EXPECT_EQ(library_record(run, 1), want);
  EXPECT_TRUE(list_recoveries(run.dir.path()).empty());
}

TEST(PaletteStore, ABlendAndASaveThatCannotStoreThePaletteGoOnAndSaySo) {
  struct Case {
    const char* what;
    Script script;      // up to the line
    const char* after;  // the prompt line after the key that takes it away
    bool saved;         // whether A.mox is written
  };
  const Case cases[] = {
      {"blend", Script{}.press('B'), "Click on first color of blend", false},
      {"save", Script{}.press('S').type("A").press(key::kEnter),
       "                                          ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    library_read_only(run);
    Script s = Script{}.press(key::kF2).append(c.script);
    const int told = next_pass(s);
    s.press('X');
    const int gone = next_pass(s);
    s.press(key::kEsc).idle(2);
    bool said = false, after = false;
    run.at(told, [&] {
      said = shows_text(run.screen, "Palette 1 not stored in palettes.dat - press a key",
                        screen_map::kPrompt);
    });
    run.at(gone, [&] { after = shows_text(run.screen, c.after, screen_map::kPrompt); });
    run.run(s);
    EXPECT_TRUE(said);
    EXPECT_TRUE(after);
    EXPECT_EQ(std::filesystem::exists(run.file("A.mox")), c.saved);
  }
}

}  // namespace
}  // namespace mox::test
