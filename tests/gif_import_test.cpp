#include "editions/moxedit/gif_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas/pointer.h"
#include "model/screen_map.h"
#include "tests/gif_fixture.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

// Every slot shows one colour of its own before an import.
int old_colour(int k) {
  // Slots 1 to 9 get 201 to 209, so a leftover pixel tells which slot it came from.
  return 200 + k;
}

// The number of a slot and the screen position of its top left pixel.
struct SlotPlace {
  int k, x, y;
};
// The slots lie 40 pixels apart in the order of a numeric keypad, 7 at the top left. That corner,
// (411, 151), is also where the picture's logical screen begins.
constexpr SlotPlace kSlots[] = {{7, 411, 151}, {8, 451, 151}, {9, 491, 151},
                                {4, 411, 191}, {5, 451, 191}, {6, 491, 191},
                                {1, 411, 231}, {2, 451, 231}, {3, 491, 231}};

int image_pixel(const Tile& image, int c, int r) {
  return image.at(c, r);
}

// Whether the screen rectangle at (x, y) looks as `text` drawn there in
// `colour` on colour 0.
bool shows_text(const Screen& screen, const std::string& text, int colour, int x, int y) {
  Screen reference;
  reference.draw_text(kModeReplace, colour, 0, text, x, y);
  for (int sy = y; sy < y + 14; ++sy) {
    for (int sx = x; sx < x + 8 * static_cast<int>(text.size()); ++sx) {
      const int i = sy * Screen::kWidth + sx;
      if (screen.pixels()[i] != reference.pixels()[i]) return false;
    }
  }
  return true;
}
bool shows_text(const Screen& screen, const std::string& text, int colour, Point at) {
  return shows_text(screen, text, colour, at.x, at.y);
}

// One editor run that gives the slots their pictures and names, then
// presses L and Y and the keys of the import.
class ImportRun {
 public:
  // Keys before the import, e.g. a slot choice.
  Script script = Script{}.move(600, 20).idle(1);

  void run(const Script& import_keys, const Script& after = Script{}) {
    // The pass numbers come from the script as it stands before L and again after the import's
    // keys. Both must be taken before more keys are appended, or the hook would act at the wrong
    // moment.
    const int prepare_at = next_pass(script);
    Script s = script;
    s.press('L').press('Y').append(import_keys);
    const int after_at = next_pass(s);
    s.append(after);
    // The flags let each step happen once even if the hook is called again with the same pass
    // number, and they show at the end that both passes were reached. The hook holds references to
    // them, so it is valid only while this call runs.
    bool prepared = false, finished = false;
    r.backend.on_pass = [&, prepare_at, after_at](int pass) {
      if (watch && pass > after_at) watch(pass - after_at);
      if (pass == prepare_at && !prepared) {
        prepared = true;
        PointerHidden hidden(r.editor);
        give_slots_pictures();
        // 256 entries of three components make the 768 registers.
        std::copy_n(r.screen.registers(), 768, registers_before.begin());
      }
      if (pass == after_at && !finished) {
        finished = true;
        std::copy_n(r.screen.registers(), 768, registers_after.begin());
      }
    };
    r.run(s);
    toggle_pointer(r.editor);
    // Without both passes the slots were not marked or the snapshots not taken, and later checks
    // would mean nothing.
    ASSERT_TRUE(prepared && finished);
  }

  // Writes each picture to the slot table and to the screen, so the two agree before the import.
  // The names SLOT1 to SLOT9 show afterwards whether the import cleared them.
  void give_slots_pictures() {
    Editor& e = r.editor;
    for (int k = 1; k <= 9; ++k) {
      TileSlot& slot = e.SlotTable[k];
      slot.image.indexes.fill(static_cast<uint8_t>(old_colour(k)));
      slot.name = "SLOT" + std::to_string(k);
      e.screen.block_put(kModeReplace, slot.x, slot.y, tile_block(slot.image));
    }
  }

  // Each slot holds the picture where it covers the slot and its old colour
  // elsewhere; slot 7 is current and the grid shows it.
  void expect_slots(const GifPicture* p) {
    const Editor& e = r.editor;
    for (const SlotPlace& s : kSlots) {
      SCOPED_TRACE(testing::Message() << "slot " << s.k);
      int wrong = 0;
      for (int row = 0; row < kTileSize; ++row) {
        for (int col = 0; col < kTileSize; ++col) {
          const int pc = s.x - 411 + col - (p ? p->left : 0);
          const int pr = s.y - 151 + row - (p ? p->top : 0);
          const bool covered = p && pc >= 0 && pc < p->width && pr >= 0 && pr < p->height;
          const int want = covered ? p->at(pc, pr) : old_colour(s.k);
          if (image_pixel(e.SlotTable[s.k].image, col, row) != want) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(e.SlotTable[s.k].name, "");
    }
    EXPECT_EQ(e.CurrentSlot, 7);
    const Tile& seven = e.SlotTable[7].image;
    int wrong = 0;
    for (int j = 0; j < kTileSize; ++j) {
      for (int i = 0; i < kTileSize; ++i) {
        const int want = image_pixel(seven, i, j);
        if (r.pixel(411 + i, 151 + j) != want) ++wrong;
        if (r.pixel(5 + 10 * i, 5 + 10 * j) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "slot 7 on the screen and in the grid";
    // The highlight frame is around slot 7, and only there.
    EXPECT_EQ(r.pixel(410, 150), e.InterfaceColour);
    EXPECT_EQ(r.pixel(451, 170), e.InterfaceColour);
    EXPECT_EQ(r.pixel(531, 250), 0);
    EXPECT_EQ(e.CurrentFileName, "");
    EXPECT_TRUE(shows_text(r.screen, "Filename = " + std::string(8, ' '), e.InterfaceColour,
                           screen_map::kNameField));
    EXPECT_TRUE(shows_text(r.screen, std::string(42, ' '), e.InterfaceColour, screen_map::kPrompt));
  }

  // Called at every pass after the import's keys, with its number from 1.
  std::function<void(int pass)> watch;

  EditorRun<> r;
  Palette registers_before{};
  Palette registers_after{};
};

Script typed_name(const std::string& name) {
  return Script{}.type(name).press(key::kEnter);
}

TEST(GifImport, PicturesFillTheSlotsTheyCover) {
  struct Case {
    const char* name;
    int width, height;
    bool interlaced, local_table, gif89;
    int left, top;
  };
  // The slots together span 120 by 120 pixels, so the first picture loses its right 40 columns.
  // The last one starts at column 25 and row 10, which leaves a strip of old colour at the left
  // and top of slot 7.
  const Case cases[] = {
      {"160x120: the left 120 columns", 160, 120, false, false, false, 0, 0},
      {"60x60: slot 7, half of 8 and 4, a quarter of 5", 60, 60, false, false, false, 0, 0},
      {"interlaced", 120, 120, true, false, false, 0, 0},
      {"local colour table", 130, 121, false, true, false, 0, 0},
      {"GIF89a placed on its screen", 90, 100, true, false, true, 25, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own editor and directory, so no slot or file carries over from the one
    // before.
    ImportRun run;
    const GifPicture p = make_picture(c.width, c.height, pattern,
                                      {c.interlaced, c.local_table, c.gif89, c.left, c.top});
    write_gif(run.r.file("PIC.gif"), p);
    run.run(typed_name("PIC"));
    run.expect_slots(&p);
  }
}

TEST(GifImport, ColoursAreIndexesThroughTheCurrentPalette) {
  ImportRun run;
  run.script.press('+');  // palette 2
  GifPicture p = make_picture(120, 120, pattern);
  write_gif(run.r.file("PIC.gif"), p);
  run.run(typed_name("PIC"));
  run.expect_slots(&p);
  EXPECT_EQ(run.r.editor.PaletteNumber, 2);
  int wrong = 0;
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      // Component c of entry i is register 3 * i + c. The file's own table would put i, 0, 0
      // there.
      if (run.r.screen.registers()[3 * i + c] != test_palette_byte(2, i, c)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "the picture's red ramp must not reach the display";
}

TEST(GifImport, MissingFileOnlyClearsNamesAndMakesSlotSevenCurrent) {
  ImportRun run;
  // Slot 5 is made current first, so finding slot 7 current afterwards is the work of the import.
  run.script.press('5');
  run.run(typed_name("NOPE"));
  run.expect_slots(nullptr);
}

TEST(GifImport, TruncatedFileImportsWhatWasDecoded) {
  ImportRun run;
  uint32_t noise = 99;
  GifPicture p = make_picture(120, 120, [&](int, int) {
    noise = noise * 1103515245u + 12345u;
    // The top byte with its lowest bit set is odd, hence 1 to 255. Noise hardly compresses, so
    // half of the file holds roughly half of the rows.
    return static_cast<uint8_t>(noise >> 24 | 1);
  });
  write_gif(run.r.file("full.gif"), p);
  std::vector<uint8_t> bytes = read_file(run.r.file("full.gif"));
  bytes.resize(bytes.size() / 2);
  write_file(run.r.file("CUT.gif"), bytes);
  run.run(typed_name("CUT"));
  const Tile& seven = run.r.editor.SlotTable[7].image;
  EXPECT_EQ(image_pixel(seven, 0, 0), p.at(0, 0));
  EXPECT_EQ(image_pixel(seven, 39, 39), p.at(39, 39));
  const Tile& one = run.r.editor.SlotTable[1].image;
  // This is picture pixel (39, 119), in the last row and beyond the cut, while slot 7 needs only
  // rows 0 to 39.
  EXPECT_EQ(image_pixel(one, 39, 39), old_colour(1));
  EXPECT_EQ(run.r.editor.CurrentSlot, 7);
  EXPECT_EQ(run.r.editor.SlotTable[1].name, "");
}

// A picture wider than any screen is drawn clipped like all others.
TEST(GifImport, AVeryWidePictureFillsTheRowsItCovers) {
  ImportRun run;
  // Columns 0 to 119 reach the slots, so rows 0 and 1 of slots 7, 8 and 9 change and everything
  // else keeps its old colour.
  const GifPicture p = make_picture(20000, 2, pattern);
  write_gif(run.r.file("WIDE.gif"), p);
  run.run(typed_name("WIDE"));
  run.expect_slots(&p);
}

// A picture that did not come in whole leaves a line on the prompt line
// until the next key, which does nothing else; the slots are as the import
// leaves them all the same.
TEST(GifImport, APictureNotDrawnWholeIsToldOnThePromptLine) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& dir)> make;
    const char* line;  // null: none
  };
  const auto cut = [](const std::filesystem::path& dir) {
    write_gif(dir / "full.gif", make_picture(120, 120, pattern));
    std::vector<uint8_t> bytes = read_file(dir / "full.gif");
    bytes.resize(bytes.size() / 2);
    write_file(dir / "PIC.gif", bytes);
  };
  const auto forged = [](const std::filesystem::path& dir) {
    GifPicture p;
    p.width = 8192;
    p.height = 8193;
    p.pixels = make_picture(8192, 1, pattern).pixels;
    p.rows_written = 1;
    write_gif(dir / "PIC.gif", p);
  };
  const Case cases[] = {
      {"whole", [](const auto& dir) { write_gif(dir / "PIC.gif", make_picture(50, 50, pattern)); },
       nullptr},
      {"missing", [](const auto&) {}, "Gif file not found!!!"},
      {"not a GIF",
       [](const auto& dir) {
         write_file(dir / "PIC.gif", {'G', 'I', 'F', '8', '9'});
       },
       "Not a Gif picture the import reads!!!"},
      {"too many pixels", forged, "Not a Gif picture the import reads!!!"},
      {"cut short", cut, "Gif damaged, only its top came in!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportRun run;
    c.make(run.r.dir.path());
    bool told = false, blank = false;
    const auto slot_seven = [&run] {
      std::vector<int> px;
      for (int j = 0; j < kTileSize; ++j) {
        for (int i = 0; i < kTileSize; ++i) px.push_back(run.r.pixel(411 + i, 151 + j));
      }
      return px;
    };
    std::vector<int> seven;
    run.watch = [&](int pass) {
      PointerHidden hidden(run.r.editor);
      if (pass == 2) {
        told = shows_text(run.r.screen,
                          c.line ? std::string(c.line) + " - press a key" : std::string(50, ' '),
                          run.r.editor.InterfaceColour, screen_map::kPrompt);
        seven = slot_seven();
      }
      if (pass == 4) {
        blank = shows_text(run.r.screen, std::string(50, ' '), run.r.editor.InterfaceColour,
                           screen_map::kPrompt);
      }
    };
    // With a line shown, C only takes it away; without one, C clears the tile.
    run.run(typed_name("PIC"), Script{}.idle(2).press('C').idle(2));
    EXPECT_TRUE(told);
    EXPECT_TRUE(blank);
    EXPECT_EQ(slot_seven() == seven, c.line != nullptr);
  }
}

TEST(GifImport, LowerCaseFileIsFoundForTheTypedName) {
  ImportRun run;
  GifPicture p = make_picture(120, 120, pattern);
  write_gif(run.r.file("pic.gif"), p);
  // The entry turns this into PIC, so on a file system that tells case apart the exact name does
  // not exist and the look-up has to match without case.
  run.run(typed_name("pic"));  // read in capitals
  run.expect_slots(&p);
}

TEST(GifFileName, PrefersTheExactNameThenTheFirstMatchInByteOrder) {
  struct Case {
    std::vector<std::string> files;
    const char* typed;
    const char* found;
  };
  // Capitals sort before small letters in byte order, so Pic.gif comes before pIc.gif and pic.gif.
  // The whole name must match: pic.gif.bak and picx.gif do not count. With no match the result is
  // the typed name with .gif added, although no such file exists.
  const Case cases[] = {
      {{"PIC.gif", "pic.gif"}, "PIC", "PIC.gif"},
      {{"pic.gif"}, "PIC", "pic.gif"},
      {{"Pic.GIF"}, "PIC", "Pic.GIF"},
      {{"pic.gif", "pIc.gif", "Pic.gif"}, "PIC", "Pic.gif"},
      {{"pic.gif.bak", "picx.gif"}, "PIC", "PIC.gif"},
      {{}, "A#1", "A#1.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    TempDir dir;
    for (const auto& f : c.files) write_file(dir.path() / f, {1});
    Files files(dir.path());
    EXPECT_EQ(gif_file_name(files, c.typed), c.found);
  }
}

TEST(GifImport, EscKeepsTheTypedNameAndChangesNothingElse) {
  ImportRun run;
  run.script.press('5');
  run.run(Script{}.type("PIC").press(key::kEsc));
  const Editor& e = run.r.editor;
  EXPECT_EQ(e.CurrentFileName, "PIC");
  EXPECT_EQ(e.CurrentSlot, 5);
  EXPECT_EQ(e.SlotTable[8].name, "SLOT8");
  EXPECT_TRUE(
      shows_text(run.r.screen, std::string(42, ' '), e.InterfaceColour, screen_map::kPrompt));
  EXPECT_EQ(run.r.backend.beeps(), 0);
}

TEST(GifImport, EmptyEnterEndsWithoutImporting) {
  ImportRun run;
  GifPicture p = make_picture(120, 120, pattern);
  // A file called just .gif exists, so an import with an empty name would find it and change the
  // slots.
  write_gif(run.r.file(".gif"), p);
  run.run(Script{}.press(key::kEnter));
  EXPECT_EQ(run.r.editor.CurrentFileName, "");
  EXPECT_EQ(run.r.editor.SlotTable[8].name, "SLOT8");
  EXPECT_EQ(image_pixel(run.r.editor.SlotTable[8].image, 0, 0), old_colour(8));
}

TEST(GifImport, NameEntryTakesNoSpaceAndIgnoresOtherKeysSilently) {
  ImportRun run;
  GifPicture p = make_picture(120, 120, pattern);
  write_gif(run.r.file("P!-C.gif"), p);
  Script keys;
  // The name grows as P, PX, then P again after Backspace, and P!- after the next two characters.
  // Space, dot, slash, F1 and Right add nothing. Left removes the Q as Backspace would, which
  // leaves P!-C.
  keys.type("p ./x").press(key::kBackspace).type("!-").press(key::kF1).press(key::kRight);
  keys.press('Q').press(key::kLeft).type("C").press(key::kEnter);
  run.run(keys);
  run.expect_slots(&p);
  EXPECT_EQ(run.r.backend.beeps(), 0);
}

TEST(GifImport, NinthCharacterBeepsAndIsDropped) {
  ImportRun run;
  run.run(Script{}.type("ABCDEFGHIJ").press(key::kEsc));
  EXPECT_EQ(run.r.editor.CurrentFileName, "ABCDEFGH");
  EXPECT_EQ(run.r.backend.beeps(), 2);
}

TEST(GifImport, ColoursCycleWhileTheNameIsTyped) {
  ImportRun run;
  run.script.press('P');
  for (int i = 0; i < 15; ++i) run.script.press(',');  // no delay between steps
  run.run(Script{}.idle(4).type("AB").press(key::kEsc));
  ASSERT_EQ(run.r.editor.CycleDelay, 0);
  // Entries 102 to 127 move on by one place for the main loop's pass of L,
  // none for the question's Y, and one for every poll of the name entry, the
  // empty ones and the Esc included.
  const int steps = 1 + 7;
  int wrong = 0;
  for (int k = 0; k < 26; ++k) {
    for (int c = 0; c < 3; ++c) {
      // With 8 steps, the colour of entry 102 goes to 110, and that of entry 122 wraps round to
      // 104, as (20 + 8) % 26 = 2.
      const int to = 102 + (k + steps) % 26;
      if (run.registers_after[3 * to + c] != run.registers_before[3 * (102 + k) + c]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // If the entries were all alike, the comparison above would pass without any movement; this
  // rules that out.
  EXPECT_NE(run.registers_after, run.registers_before);
}

TEST(GifQuestion, OnlyYNEscAndTheArrowsAnswerIt) {
  struct Case {
    const char* name;
    int answer;
    bool dialog_follows;
  };
  const Case cases[] = {
      {"N", 'N', true},           {"n", 'n', true},          {"Up", key::kUp, true},
      {"Down", key::kDown, true}, {"Esc", key::kEsc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun<> run;
    write_file(run.file("moxidx.dat"), {'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0});
    std::vector<uint8_t> tile = {0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0};
    tile.resize(7 + kTileBlockBytes, 5);
    write_file(run.file("A.mox"), tile);
    Script s = Script{}.move(600, 20).idle(1);
    const int at_load = next_pass(s);
    s.press('L');
    s.type("X ").press(key::kF1).press(key::kEnter).press(key::kLeft).idle(3).press(c.answer);
    const int answered_at = next_pass(s);
    s.idle(1);
    Palette before{}, after{};
    bool seen = false, question_shown = false, dialog_shown = false;
    run.backend.on_pass = [&](int pass) {
      if (pass == at_load) std::copy_n(run.screen.registers(), 768, before.begin());
      if (pass == answered_at && !seen) {
        seen = true;
        std::copy_n(run.screen.registers(), 768, after.begin());
        question_shown = shows_text(run.screen, "Load from gif (Y/N) ->", 24, screen_map::kPrompt);
        dialog_shown =
            shows_text(run.screen, "Enter Load Filename (8 char.) ->", 24, screen_map::kPrompt);
      }
    };
    run.editor.CycleDelay = 0;
    run.editor.CyclingOn = true;
    run.run(s);
    ASSERT_TRUE(seen);
    EXPECT_EQ(dialog_shown, c.dialog_follows);
    // Esc leaves the question on the prompt line; the others wipe it.
    EXPECT_EQ(question_shown, !c.dialog_follows);
    EXPECT_EQ(run.backend.beeps(), 0);
    // The arrows do not start the browser here.
    EXPECT_EQ(run.editor.BrowsePosition, 0);
    // The question waits without cycling: only the main loop's pass of L
    // moved the colours.
    int wrong = 0;
    for (int k = 0; k < 26; ++k) {
      if (after[3 * (102 + (k + 1) % 26)] != before[3 * (102 + k)]) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace mox::test
