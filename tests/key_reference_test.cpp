// The key reference: shown over the screen on H or ?, gone without a trace
// on the next key or click, and the same lines in --help and the README.

#include "shell/key_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/pointer.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxsolo/solo_edition.h"
#include "shell/command_line.h"
#include "shell/key_table.h"
#include "tests/harness.h"
#include "tests/solo_fixture.h"

namespace mox::test {
namespace {

using ScreenPixels = std::vector<uint8_t>;

ScreenPixels whole_screen(const Screen& s) {
  return ScreenPixels(s.pixels(), s.pixels() + Screen::kWidth * Screen::kHeight);
}

// A picture on the screen, then the reference opened with `open` and closed
// with `close`; the screen is taken as the user sees it, pointer and all.
template <typename Ed>
struct ReferenceRun {
  ReferenceRun(int open, const Script& close) {
    Script s = paint_sample();
    s.move(300, 200).idle(1);
    const int before = static_cast<int>(s.passes().size());
    s.press(open).idle(2);
    const int shown_at = static_cast<int>(s.passes().size());
    s.append(close);
    const int after = static_cast<int>(s.passes().size());
    s.idle(1);
    run.backend.on_pass = [&, before, shown_at, after](int pass) {
      if (pass == before) screen_before = whole_screen(run.screen);
      if (pass == shown_at) {
        screen_shown = whole_screen(run.screen);
        counter_shown = run.editor.CycleCounter;
      }
      if (pass == after) {
        screen_after = whole_screen(run.screen);
        counter_after = run.editor.CycleCounter;
      }
    };
    run.run(s);
  }
  EditorRun<Ed> run;
  ScreenPixels screen_before, screen_shown, screen_after;
  int counter_shown = -1, counter_after = -1;
};

// Whether `text` stands at (x, y) in the interface colour on colour 0.
bool shows_text_in(const ScreenPixels& p, const std::string& text, int x, int y) {
  Screen expected;
  expected.draw_text(kModeReplace, 24, 0, text, x, y);
  for (int py = y; py < y + 14; ++py) {
    for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px) {
      if (p[static_cast<size_t>(py * Screen::kWidth + px)] != expected.get_point(px, py)) {
        return false;
      }
    }
  }
  return true;
}

TEST(KeyReference, AKeyClosesItAndEveryPixelComesBack) {
  // C would clear the tile: here it only closes the reference.
  ReferenceRun<EditEdition> r('H', Script{}.press('C'));
  const int lines = static_cast<int>(key_reference(EditEdition{}).size());
  EXPECT_TRUE(shows_text_in(r.screen_shown, "moxedit keys and mouse", 24, 12));
  EXPECT_TRUE(shows_text_in(r.screen_shown, "1 to 9", 24, key_reference_line_y(2, lines)));
  EXPECT_EQ(r.screen_after, r.screen_before);
  hide_pointer(r.run.editor);
  EXPECT_EQ(r.run.pixel(15, 5), 5) << "the tile was not cleared";
}

TEST(KeyReference, TheReferenceNamesTheProgramsOwnKeys) {
  ReferenceRun<SoloEdition> r('?', Script{}.press(key::kEsc));
  // Esc closes the reference; the editor goes on until the script ends.
  EXPECT_EQ(r.screen_after, r.screen_before);
  const std::vector<KeyHelp> lines = key_reference(SoloEdition{});
  int ctrl_z = 0;
  while (std::string(lines[ctrl_z].keys) != "Ctrl+Z") ++ctrl_z;
  EXPECT_TRUE(shows_text_in(r.screen_shown, "moxsolo keys and mouse", 24, 12));
  EXPECT_TRUE(shows_text_in(r.screen_shown, "Ctrl+Z", 24,
                            key_reference_line_y(ctrl_z, static_cast<int>(lines.size()))));
  EXPECT_TRUE(r.run.backend.in_graphics_mode() == false);
}

TEST(KeyReference, EveryLineStandsBetweenTheTitleAndTheFootWithoutOverlap) {
  const EditEdition edit;
  const SoloEdition solo;
  for (const Edition* ed :
       {static_cast<const Edition*>(&edit), static_cast<const Edition*>(&solo)}) {
    const int lines = static_cast<int>(key_reference(*ed).size());
    // The title's line ends at 25.
    EXPECT_GT(key_reference_line_y(0, lines), 12 + kReferenceLineHeight) << ed->program_name();
    for (int n = 1; n < lines; ++n) {
      EXPECT_GE(key_reference_line_y(n, lines) - key_reference_line_y(n - 1, lines),
                kReferenceLineHeight)
          << ed->program_name();
    }
    EXPECT_LE(key_reference_line_y(lines - 1, lines) + kReferenceLineHeight, key_reference_foot_y())
        << ed->program_name() << ": " << lines << " lines";
  }
}

TEST(KeyReference, AClickClosesItAndPaintsNothing) {
  ReferenceRun<EditEdition> r('H', Script{}.move(55, 55).buttons(1).idle(2).buttons(0).idle(1));
  // The pointer went where the mouse went; the picture below it is as before.
  hide_pointer(r.run.editor);
  EXPECT_EQ(r.run.pixel(55, 55), 0);
  EXPECT_EQ(r.run.editor.PointerState.buttons, 0);
}

TEST(KeyReference, CyclingWaitsWhileItIsShown) {
  ReferenceRun<EditEdition> r('H', Script{}.idle(50).press('x'));
  EXPECT_EQ(r.counter_after, r.counter_shown);
}

std::string source_file(const std::string& name) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string readme() {
  return source_file("README.md");
}

// The keys of a manual page's KEYS AND MOUSE list, as its .It lines name
// them, with the escapes of the page's markup taken out.
std::vector<std::string> manual_keys(const std::string& page) {
  const size_t from = page.find(".Sh KEYS AND MOUSE"), to = page.find(".Sh", from + 1);
  std::vector<std::string> keys;
  std::istringstream lines(page.substr(from, to - from));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".It ", 0) != 0) continue;
    std::string key;
    for (size_t i = 4; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\&") == 0) {
        ++i;
        continue;
      }
      if (line.compare(i, 2, "\\-") == 0) {
        key += '-';
        ++i;
        continue;
      }
      key += line[i];
    }
    keys.push_back(key);
  }
  return keys;
}

// The dispatch runs the first row that takes a key, so a second row for the
// same key in one program would never run: a row added for a key already
// taken.
TEST(KeyTable, NoKeyIsTakenByTwoRowsOfOneProgram) {
  const EditEdition edit;
  const SoloEdition solo;
  for (const Edition* ed :
       {static_cast<const Edition*>(&edit), static_cast<const Edition*>(&solo)}) {
    std::map<int, const char*> taken;
    for (const KeyRow* row : key_table(*ed)) {
      for (const int code : row->codes) {
        const auto [at, fresh] = taken.emplace(code, row->keys);
        EXPECT_TRUE(fresh) << ed->program_name() << ": key " << code << " in the rows \""
                           << at->second << "\" and \"" << (row->keys ? row->keys : "") << "\"";
      }
    }
  }
}

TEST(KeyReference, TheManualPagesListTheSameKeys) {
  const EditEdition edit;
  const SoloEdition solo;
  for (const Edition* ed :
       {static_cast<const Edition*>(&edit), static_cast<const Edition*>(&solo)}) {
    const std::string page = source_file(std::string("man/") + ed->program_name() + ".1");
    ASSERT_FALSE(page.empty()) << ed->program_name();
    std::vector<std::string> want;
    for (const KeyHelp& line : key_reference(*ed)) want.emplace_back(line.keys);
    EXPECT_EQ(manual_keys(page), want) << ed->program_name();
  }
}

TEST(KeyReference, HelpReadmeAndScreenListTheSameKeys) {
  const std::string doc = readme();
  ASSERT_FALSE(doc.empty());
  const EditEdition edit;
  const SoloEdition solo;
  for (const Edition* ed :
       {static_cast<const Edition*>(&edit), static_cast<const Edition*>(&solo)}) {
    const std::string help = usage_text(ed->program_name(), "", key_reference_text(*ed));
    for (const KeyHelp& line : key_reference(*ed)) {
      const std::string row = std::string("| ") + line.keys + " | " + line.does;
      EXPECT_NE(doc.find(row), std::string::npos) << "README lacks: " << row;
      EXPECT_NE(help.find(line.does), std::string::npos) << ed->program_name() << " --help";
      // Both columns fit the screen.
      EXPECT_LE(std::string(line.keys).size(), 21u) << line.keys;
      EXPECT_LE(24 + 8 * 22 + 8 * std::string(line.does).size(), 635u) << line.does;
    }
  }
}

// Each file the editors' --help names is in README's table of files and in
// both manual pages' FILES, and so is the folder unsaved work goes to when
// the directory cannot take it.
TEST(EditorHelp, NamesTheFilesReadmeAndTheManualPagesList) {
  const std::string help = usage_text("moxedit", "", "");
  std::vector<std::string> files;
  std::istringstream lines(help.substr(help.find("Files, ")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && !line.empty()) {
    if (line.rfind("   ", 0) != 0) files.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  EXPECT_GE(files.size(), 6u) << help;
  const std::string doc = readme();
  const std::string pages[] = {source_file("man/moxedit.1"), source_file("man/moxsolo.1")};
  for (const std::string& f : files) {
    EXPECT_NE(doc.find("| `" + f + "` |"), std::string::npos) << "README lacks " << f;
    for (const std::string& page : pages) {
      EXPECT_NE(page.find(".It Pa " + f + "\n"), std::string::npos) << "a manual page lacks " << f;
    }
  }
  const std::string state = "$XDG_STATE_HOME/mox/recovery/";
  EXPECT_NE(help.find(state), std::string::npos);
  EXPECT_NE(doc.find("`" + state + "`"), std::string::npos);
  for (const std::string& page : pages) {
    const size_t files_section = page.find(".Sh FILES");
    ASSERT_NE(files_section, std::string::npos);
    EXPECT_NE(page.find(".Pa " + state, files_section), std::string::npos);
  }
}

}  // namespace
}  // namespace mox::test
