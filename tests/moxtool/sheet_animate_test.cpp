// sheet --animate: a tile with cycling colours becomes 26 tiles of the sheet
// and an animation in the tileset, and its phases keep their ids as tiles do.
#include <gtest/gtest.h>

#include "formats/png_read.h"
#include "formats/tsx.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

// Water in the cycling colours 102 to 127 above a shore of colour 5.
Tile water() {
  Tile tile;
  // Rows 0 to 29 run through all 26 cycling colours along their diagonals: (0,0) is 102, (25,0) is
  // 127 and (26,0) is 102 again. Rows 30 to 39 hold colour 5, which no phase may change.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      tile.at(x, y) = static_cast<uint8_t>(y < 30 ? 102 + (x + y) % 26 : 5);
  }
  return tile;
}

// Every test starts with ROCK, which has no cycling colour, and WATER, which has all of them, both
// in palette 2.
class SheetAnimateTest : public ToolTest {
 protected:
  SheetAnimateTest() {
    add_tile("ROCK", solid_pixels(9), 2);
    add_tile("WATER", water(), 2);
  }

  Tileset tileset(const std::string& name) const {
    const Bytes b = read_bytes(here(name));
    // The view borrows the bytes of b, so b has to outlive the call. A failed read is reported
    // with EXPECT, because ASSERT cannot be used in a function that returns a value.
    const TsxReadResult r =
        read_tsx(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    EXPECT_TRUE(r.ok) << r.error;
    return r.tileset;
  }
};

TEST_F(SheetAnimateTest, ACyclingTileGetsItsPhasesAsTilesAndAnAnimationThroughThem) {
  // 27 columns put ROCK, WATER and the 25 phases in a single row, which the pixel offsets further
  // down count on.
  const Ran r = run(
      {"sheet", "ROCK", "WATER", "-o", "s.png", "--tsx", "s.tsx", "--animate", "--columns", "27"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Tileset t = tileset("s.tsx");
  EXPECT_EQ(t.tile_count, 2 + 25);
  ASSERT_EQ(t.tiles.size(), 27u);
  EXPECT_EQ(t.tiles[0].name, "ROCK");
  EXPECT_EQ(t.tiles[1].name, "WATER");
  ASSERT_EQ(t.phases.size(), 25u);
  // WATER itself at id 1 stands for phase 0, so phase n has id n + 1 and sits at n - 1 in the
  // phases: phase 1 is id 2, phase 25 is id 26.
  for (int phase = 1; phase < 26; ++phase) {
    EXPECT_EQ(t.tiles[static_cast<size_t>(phase + 1)].name, "") << "unsheet passes phases by";
    const TilesetPhase& p = t.phases[static_cast<size_t>(phase - 1)];
    EXPECT_EQ(p.id, phase + 1);
    EXPECT_EQ(p.of, "WATER");
    EXPECT_EQ(p.phase, phase);
  }
  const Bytes b = read_bytes(here("s.tsx"));
  const std::string text(b.begin(), b.end());
  // The editor's step at the default delay 150: 151 passes of 1 ms.
  EXPECT_NE(text.find("  <animation>\n   <frame tileid=\"1\" duration=\"151\"/>\n"
                      "   <frame tileid=\"2\" duration=\"151\"/>\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   <frame tileid=\"26\" duration=\"151\"/>\n  </animation>\n"),
            std::string::npos);
  // The second search starts one character past the first match, so it finds only a further
  // animation.
  EXPECT_EQ(text.find("<animation>", text.find("<animation>") + 1), std::string::npos)
      << "ROCK has no cycling colour: no animation";

  // Each phase cell shows the water as many steps on: index i shows the
  // colour that i - phase had, within 102 to 127.
  const PngReadResult png = read_png(read_bytes(here("s.png")));
  ASSERT_TRUE(png.ok);
  const auto w = water().indexes;
  for (int phase = 0; phase < 26; ++phase) {
    // Cell 0 is ROCK, cell 1 the unshifted WATER, and phase n follows in cell n + 1.
    const int cell = phase == 0 ? 1 : phase + 1;
    // The samples are (0,0) with index 102, (17,0) with 119, (39,29) with 118, and (0,35) on the
    // shore with 5, which must stay the same in every phase.
    for (const int at : {0, 17, 40 * 29 + 39, 40 * 35}) {
      const int i = w[static_cast<size_t>(at)];
      // The remainder of a negative number is negative in C++, hence the added 26. For index 102
      // in phase 1, -1 % 26 is -1, plus 26 gives 25, and the wanted colour is 127.
      const int want = i >= 102 && i <= 127 ? 102 + ((i - 102 - phase) % 26 + 26) % 26 : i;
      EXPECT_EQ(
          png.picture
              .pixels[static_cast<size_t>((at / 40) * png.picture.width + cell * 40 + at % 40)],
          want)
          << "phase " << phase << " pixel " << at;
    }
  }
}

TEST_F(SheetAnimateTest, PhasesKeepTheirIdsWhenTheSheetIsMadeAgain) {
  ASSERT_EQ(
      run({"sheet", "WATER", "-o", "s.png", "--tsx", "s.tsx", "--animate", "--delay", "9"}).status,
      0);
  // The first sheet gave WATER id 0 and its phases 1 to 25. SAND now comes before WATER on the
  // command line, yet both new tiles must go behind the phases, from 26 on.
  add_tile("SAND", solid_pixels(12), 2);
  const Ran again = run({"sheet", "SAND", "WATER", "ROCK", "-o", "s.png", "--tsx", "s.tsx",
                         "--animate", "--delay", "9", "-q"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "");
  const Tileset t = tileset("s.tsx");
  EXPECT_EQ(t.tile_count, 26 + 2);
  // The tiles are looked up by name, since the phases are in this list too, with empty names.
  for (const TilesetTile& tile : t.tiles) {
    if (tile.name == "WATER") {
      EXPECT_EQ(tile.id, 0);
    } else if (tile.name == "SAND" || tile.name == "ROCK") {
      EXPECT_GE(tile.id, 26);
    }
  }
  ASSERT_EQ(t.phases.size(), 25u);
  // With WATER at id 0 the id of a phase equals its number.
  for (const TilesetPhase& p : t.phases) EXPECT_EQ(p.id, p.phase);
  const Bytes b = read_bytes(here("s.tsx"));
  EXPECT_NE(std::string(b.begin(), b.end()).find("<frame tileid=\"25\" duration=\"10\"/>"),
            std::string::npos);

  // Cut back: the phases are not tiles of their own.
  const auto tile_files = [&] {
    // Only .mox names are compared, so a tile file made for a phase would show up as an extra
    // name.
    std::vector<std::string> names = files_in(dir);
    std::erase_if(names, [](const std::string& n) { return !n.ends_with(".mox"); });
    return names;
  };
  const auto before = tile_files();
  const Ran cut = run({"unsheet", "s.png", "--tsx", "s.tsx", "--force"});
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_EQ(tile_files(), before);
}

TEST_F(SheetAnimateTest, AnEditedPhaseRefusesTheCutUnlessSkipped) {
  ASSERT_EQ(run({"sheet", "ROCK", "WATER", "-o", "s.png", "--tsx", "s.tsx", "--animate",
                 "--columns", "27"})
                .status,
            0);
  // A 3 by 2 patch painted on phase 7 (cell 8), and a pixel on ROCK.
  const PngReadResult png = read_png(read_bytes(here("s.png")));
  ASSERT_TRUE(png.ok);
  // Phase 7 is cell 8, so its patch covers x 325 to 327 in rows 0 and 1, which is 6 pixels. The
  // pixel at (3,3) is an edit of ROCK that could be taken in by itself.
  write_rgba_png(here("s.png"), png.picture.width, png.picture.height, [&](int x, int y) {
    if ((x >= 8 * 40 + 5 && x < 8 * 40 + 8 && y < 2) || (x == 3 && y == 3)) {
      return Rgba8{255, 0, 0, 255};
    }
    return png.picture.colour_at(x, y);
  });
  const Bytes rock = read_bytes(at("ROCK.mox"));
  {
    // --force does not take it either.
    const Ran r = run({"unsheet", "s.png", "--tsx", "s.tsx", "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("WATER phase 7: 6 pixels edited; phases are made from WATER: edit "
                         "WATER and sheet again"),
              std::string::npos)
        << r.err;
    // The good edit of ROCK is held back too: one edited phase stops the whole cut before a tile
    // is written.
    EXPECT_EQ(read_bytes(at("ROCK.mox")), rock) << "nothing written";
  }
  // With --skip-phases the same sheet is cut: the edit of ROCK goes in, and the one on the phase
  // is only reported.
  const Ran skipped = run({"unsheet", "s.png", "--tsx", "s.tsx", "--force", "--skip-phases"});
  ASSERT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_NE(skipped.out.find("ROCK: palette 2, 1 pixel changed index"), std::string::npos)
      << skipped.out;
  EXPECT_NE(skipped.out.find("WATER phase 7: 6 pixels edited, left out"), std::string::npos)
      << skipped.out;
  EXPECT_EQ(run({"unsheet", "s.png", "--names", "A", "--skip-phases"}).status, 2);
}

TEST_F(SheetAnimateTest, AnimateNeedsATilesetAndDelayNeedsAnimate) {
  // The first element spells out its type so that the braced list has one to deduce. The last case
  // is complete apart from its delay, so 751 itself is what gets refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sheet", "WATER", "-o", "s.png", "--animate"},
        {"sheet", "WATER", "-o", "s.png", "--tsx", "s.tsx", "--delay", "5"},
        {"sheet", "WATER", "-o", "s.png", "--tsx", "s.tsx", "--animate", "--delay", "751"}}) {
    EXPECT_EQ(run(args).status, 2) << args.back();
  }
}

}  // namespace
}  // namespace mox::test
