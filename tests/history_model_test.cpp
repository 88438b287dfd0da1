// The history on its own: patches, the order of undo and redo across the
// slots and the palette, steps that span slots, and the bounds.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/history.h"
#include "model/xor_patch.h"

namespace mox {
namespace {

using Block = std::vector<uint8_t>;

// The same seed gives the same block. The percentage is drawn from 0 to 99, so a zero_percent of 0
// yields no zero byte, and the other values start at 1 so that zeros come from the percentage
// alone.
Block random_block(size_t n, unsigned seed, int zero_percent) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> pct(0, 99), value(1, 255);
  Block b(n);
  for (auto& v : b) v = static_cast<uint8_t>(pct(gen) < zero_percent ? 0 : value(gen));
  return b;
}

TEST(XorPatch, TurnsEitherStateIntoTheOther) {
  struct Case {
    const char* what;
    Block before, after;
  };
  Block blank(1600, 0), one_cell = blank, filled(1600, 7), rows = blank;
  one_cell[41] = 9;
  // Cells 400 to 799 repeat 2, 3, 1, so neighbours differ and no two equal bytes stand together.
  for (int i = 400; i < 800; ++i) rows[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 3 + 1);
  const std::vector<Case> cases = {
      {"no change", blank, blank},
      {"one pixel", blank, one_cell},
      {"the last pixel", blank,
       [&] {
         Block b = blank;
         b.back() = 3;
         return b;
       }()},
      {"a whole fill", blank, filled},
      {"a stripe of short runs", blank, rows},
      {"noise over noise", random_block(1600, 1, 0), random_block(1600, 2, 0)},
      {"sparse noise", random_block(1600, 3, 95), random_block(1600, 4, 95)},
      {"a palette", random_block(768, 5, 10), random_block(768, 6, 50)},
  };
  for (const Case& c : cases) {
    // One patch has to serve both directions: the first apply leads from before to after, the
    // second from after back to before. It must be empty exactly when the two blocks are equal.
    const XorPatch p = XorPatch::between(c.before, c.after);
    Block b = c.before;
    p.apply(b);
    EXPECT_EQ(b, c.after) << c.what;
    p.apply(b);
    EXPECT_EQ(b, c.before) << c.what;
    EXPECT_EQ(p.empty(), c.before == c.after) << c.what;
  }
}

TEST(XorPatch, SmallChangesCostLittle) {
  Block blank(1600, 0), stroke = blank, filled(1600, 7);
  // The ten changed cells lie 40 apart, one in each of the first ten rows of a 40-wide tile. The
  // limit of 40 bytes below allows four bytes per changed cell.
  for (int i = 0; i < 10; ++i) stroke[static_cast<size_t>(40 * i + 5)] = 12;
  EXPECT_LE(XorPatch::between(blank, stroke).heap_bytes(), 40u);
  // Before and after differ by 7 in all 1600 cells, so 8 bytes suffice only if the repeated value
  // is not stored cell by cell.
  EXPECT_LE(XorPatch::between(blank, filled).heap_bytes(), 8u);
  // Noise cannot be squeezed, but it costs hardly more than the pixels.
  EXPECT_LE(XorPatch::between(blank, random_block(1600, 7, 0)).heap_bytes(), 1600u + 1600u / 64);
}

TEST(XorPatch, CombinesAndTellsWhatItTouches) {
  Block a(768, 0), b = a, c = a;
  b[30] = 5;
  c[30] = 7;
  c[31] = 1;
  XorPatch p = XorPatch::between(a, b);
  // Cell 30 goes from 0 to 5 to 7. The patches hold 5 and 5^7 = 2 there, and together 5^2 = 7,
  // which turns the first state straight into the last. Cell 31 is changed by the second patch
  // alone, and cell 32 by neither.
  p.combine(XorPatch::between(b, c), 768);
  Block x = a;
  p.apply(x);
  EXPECT_EQ(x, c);
  EXPECT_TRUE(p.touches(30));
  EXPECT_TRUE(p.touches(31));
  EXPECT_FALSE(p.touches(32));
}

// Slots as plain numbers and a palette of one byte: a step adds to them.
struct Target final : StepTarget {
  std::map<int, int> slot;
  std::map<int, std::string> name;
  int colour = 0;
  std::vector<std::string> log;

  // The slot's number is put into the first byte of an otherwise blank tile, so that real patches
  // can be applied to it. Numbers must therefore stay within 0 to 255. The log keeps the direction
  // and the slot of each change.
  void change_slot(const SlotChange& c, bool undoing) override {
    Block v(1600, 0);
    v[0] = static_cast<uint8_t>(slot[c.slot]);
    c.picture.apply(v);
    slot[c.slot] = v[0];
    // The picture patch works both ways, but a name has to be chosen by direction.
    if (c.name_changed) name[c.slot] = undoing ? c.name_before : c.name_after;
    log.push_back((undoing ? "undo " : "redo ") + std::to_string(c.slot));
  }
  // No direction is passed: applying the same XOR patch again takes the change back.
  void change_colours(const XorPatch& p) override {
    Block v(768, 0);
    v[0] = static_cast<uint8_t>(colour);
    p.apply(v);
    colour = v[0];
    log.push_back("colour");
  }
  void change_current(int k) override { current = k; }
  int current = 0;
};

// Changes slot k (in target and history) from its value to `to`.
void tile_step(History& h, Target& t, std::vector<std::pair<int, int>> to, int current) {
  // Builds one change for each pair and hands them over as a single step, so a list of several
  // slots makes a shared step. The history is not given the target here, so the helper sets the
  // new values itself.
  std::vector<SlotChange> changes;
  for (auto [k, v] : to) {
    Block before(1600, 0), after(1600, 0);
    // The old value has to be read before the slot is overwritten below, or the patch would come
    // out empty.
    before[0] = static_cast<uint8_t>(t.slot[k]);
    after[0] = static_cast<uint8_t>(v);
    changes.push_back({k, XorPatch::between(before, after), false, "", ""});
    t.slot[k] = v;
  }
  h.add_tile_step(std::move(changes), current);
}

// Works like tile_step for the one palette byte. The key tells the history which key made the
// change, and equal keys in a row can merge.
void colour_step(History& h, Target& t, int to, int current, int key = 0) {
  Block before(768, 0), after(768, 0);
  before[0] = static_cast<uint8_t>(t.colour);
  after[0] = static_cast<uint8_t>(to);
  h.add_colour_step(XorPatch::between(before, after), current, key, 1);
  t.colour = to;
}

TEST(History, EachSlotUndoesItsOwnSteps) {
  History h;
  Target t;
  tile_step(h, t, {{4, 1}}, 4);
  tile_step(h, t, {{5, 2}}, 5);
  tile_step(h, t, {{4, 3}}, 4);
  // The step in slot 5 is older than the last one in slot 4, yet it can be undone alone, as the
  // two share nothing. A second undo in slot 5 finds nothing left and returns false.
  EXPECT_TRUE(h.undo(5, t));
  EXPECT_EQ(t.slot[5], 0);
  EXPECT_EQ(t.slot[4], 3);
  EXPECT_FALSE(h.undo(5, t));
  EXPECT_TRUE(h.undo(4, t));
  EXPECT_TRUE(h.undo(4, t));
  EXPECT_EQ(t.slot[4], 0);
  EXPECT_FALSE(h.undo(4, t));
  EXPECT_TRUE(h.redo(4, t));
  EXPECT_EQ(t.slot[4], 1);
  EXPECT_TRUE(h.redo(5, t));
  EXPECT_EQ(t.slot[5], 2);
}

TEST(History, UndoTakesTheNewerOfTileAndColourAndRedoTheOlder) {
  History h;
  Target t;
  tile_step(h, t, {{7, 1}}, 7);
  colour_step(h, t, 10, 7);
  tile_step(h, t, {{7, 2}}, 7);
  // The steps are tile 1, colour 10, tile 2. The three undos take them back from the newest: the
  // tile returns to 1, the colour to 0, and then the tile to 0.
  h.undo(7, t);
  EXPECT_EQ(t.slot[7], 1);
  EXPECT_EQ(t.colour, 10);
  h.undo(7, t);
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.slot[7], 1);
  h.undo(7, t);
  EXPECT_EQ(t.slot[7], 0);
  // Redo goes forward in the same order.
  h.redo(7, t);
  EXPECT_EQ(t.slot[7], 1);
  EXPECT_EQ(t.colour, 0);
  h.redo(7, t);
  EXPECT_EQ(t.colour, 10);
  h.redo(7, t);
  EXPECT_EQ(t.slot[7], 2);
  EXPECT_FALSE(h.redo(7, t));
}

TEST(History, ANewStepDropsWhatCouldBeRedone) {
  History h;
  Target t;
  tile_step(h, t, {{7, 1}}, 7);
  colour_step(h, t, 10, 7);
  h.undo(7, t);
  h.undo(7, t);
  // Both the tile step and the colour step are waiting to be redone here. The new tile step must
  // drop them both, not just the one of its own slot.
  tile_step(h, t, {{7, 5}}, 7);
  EXPECT_FALSE(h.redo(7, t));
  EXPECT_TRUE(h.colours().undone.empty());
}

TEST(History, FunctionKeyPressesInARowMergeIntoOneStep) {
  History h;
  Target t;
  colour_step(h, t, 1, 7, 60);
  colour_step(h, t, 2, 7, 60);
  colour_step(h, t, 3, 7, 60);
  // The three presses of key 60 took the colour from 0 to 3 and count as one step.
  EXPECT_EQ(h.colours().done.size(), 1u);
  h.close_merge();  // another key came between
  colour_step(h, t, 4, 7, 60);
  // Key 62 differs from 60, so this starts a step of its own even without close_merge, which makes
  // three in all.
  colour_step(h, t, 5, 7, 62);
  EXPECT_EQ(h.colours().done.size(), 3u);
  // Two undos lead from 5 to 4 to 3; the third takes back the merged presses at once, from 3 to 0.
  h.undo(7, t);
  h.undo(7, t);
  EXPECT_EQ(t.colour, 3);
  h.undo(7, t);
  EXPECT_EQ(t.colour, 0);
}

TEST(History, TheColourHistoryEnds) {
  History h;
  Target t;
  tile_step(h, t, {{7, 1}}, 7);
  colour_step(h, t, 10, 7);
  const uint64_t epoch = h.colour_epoch();
  h.end_colours();
  EXPECT_NE(h.colour_epoch(), epoch);
  // The colour step is newer but no longer part of the history, so undo goes on to the tile step
  // and the colour stays at 10.
  h.undo(7, t);
  EXPECT_EQ(t.slot[7], 0);
  EXPECT_EQ(t.colour, 10);
  EXPECT_FALSE(h.undo(7, t));
}

// A GIF import changes several slots in one step; the slots went on to be
// painted afterwards.
TEST(History, AStepOverSeveralSlotsGoesBackInAllOfThemWithWhatCameAfter) {
  History h;
  Target t;
  tile_step(h, t, {{5, 1}}, 5);
  tile_step(h, t, {{4, 9}, {5, 8}, {7, 7}}, 5);
  tile_step(h, t, {{5, 2}}, 5);
  tile_step(h, t, {{4, 3}}, 4);
  // In slot 7 the import is the last step: undoing it first takes back the
  // later steps of slots 4 and 5.
  EXPECT_TRUE(h.undo(7, t));
  // Slot 4 went back from 3 to 9 to 0, and slot 5 from 2 to 8 to 1, its value before the import.
  EXPECT_EQ(t.slot[4], 0);
  EXPECT_EQ(t.slot[5], 1);
  EXPECT_EQ(t.slot[7], 0);
  // Redone from slot 5, the import comes back whole; the later steps wait.
  EXPECT_TRUE(h.redo(5, t));
  EXPECT_EQ(t.slot[4], 9);
  EXPECT_EQ(t.slot[5], 8);
  EXPECT_EQ(t.slot[7], 7);
  EXPECT_TRUE(h.redo(4, t));
  EXPECT_EQ(t.slot[4], 3);
  EXPECT_TRUE(h.redo(5, t));
  EXPECT_EQ(t.slot[5], 2);
  // Slot 7 has the import as its only step, and that was already redone from slot 5.
  EXPECT_FALSE(h.redo(7, t));
}

TEST(History, RedoingAStepOverSeveralSlotsFirstRedoesWhatWasUndoneAfterIt) {
  History h;
  Target t;
  tile_step(h, t, {{4, 1}}, 4);
  tile_step(h, t, {{4, 9}, {7, 7}}, 7);
  h.undo(7, t);  // the import
  h.undo(4, t);  // slot 4's own step before it
  // The shared step's patch for slot 4 is 1^9 = 8. Applied while the slot is still 0 it would give
  // 8, so the slot's own step has to bring back the 1 first; then 1^8 = 9.
  h.redo(7, t);  // needs slot 4's step back first
  EXPECT_EQ(t.slot[4], 9);
  EXPECT_EQ(t.slot[7], 7);
  EXPECT_FALSE(h.redo(4, t));
}

TEST(History, ANewStepInOneSlotDropsASharedStepFromAllOfThem) {
  History h;
  Target t;
  tile_step(h, t, {{4, 9}, {7, 7}}, 7);
  h.undo(7, t);
  // The undone step expects slot 4 to hold 0. Once the slot holds 2 the step no longer fits, and
  // as it can only be redone whole, slot 7 has to lose it too.
  tile_step(h, t, {{4, 2}}, 4);
  EXPECT_FALSE(h.redo(7, t));
  EXPECT_TRUE(h.slot(7).undone.empty());
}

TEST(History, NamesGoBackWithTheirPictures) {
  History h;
  Target t;
  Block blank(1600, 0), painted(1600, 0);
  painted[0] = 4;
  // Clearing a tile removes picture and name in one step. The name is flagged as changed, with the
  // old one given first, so undo must restore BRICK and redo must empty it again.
  h.add_tile_step({{7, XorPatch::between(painted, blank), true, "BRICK", ""}}, 7);
  h.undo(7, t);
  EXPECT_EQ(t.name[7], "BRICK");
  h.redo(7, t);
  EXPECT_EQ(t.name[7], "");
}

TEST(History, OldestStepsGoFirstWithinTheBounds) {
  History h;
  Target t;
  std::mt19937 gen(3);
  // Noisy whole-tile steps, the largest there are, in every slot.
  for (int n = 0; n < 300; ++n) {
    for (int k = 1; k <= 9; ++k) {
      Block before = random_block(1600, gen(), 0), after = random_block(1600, gen(), 0);
      h.add_tile_step({{k, XorPatch::between(before, after), false, "", ""}}, k);
    }
    Block p = random_block(768, gen(), 0), q = random_block(768, gen(), 0);
    h.add_colour_step(XorPatch::between(p, q), 1, 0, 0);
  }
  // This bound covers all slots and the palette together, while the one below holds for each slot.
  EXPECT_LT(h.bytes(), 4u * 1000 * 1000);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_LE(h.slot(k).bytes, History::kSlotBudget);
    // A noisy whole tile costs under 2 KB.
    EXPECT_GE(h.slot(k).done.size(), History::kSlotBudget / 2000);
    // Each round adds nine tile steps and one colour step, so two successive steps of a slot are
    // 10 apart in order. With 5 steps kept, the last must be 40 above the first; a step missing in
    // between would make the difference larger.
    EXPECT_EQ(h.slot(k).done.back()->order,
              h.slot(k).done.front()->order + 10 * (h.slot(k).done.size() - 1))
        << "slot " << k << " keeps its newest steps without gaps";
  }
}

TEST(History, PaintingStrokesKeepMoreThanFiveHundredStepsPerSlot) {
  History h;
  Block blank(1600, 0);
  for (int n = 0; n < 3000; ++n) {
    for (int k = 1; k <= 9; ++k) {
      Block stroke = blank;
      // Twelve cells 41 apart make a diagonal, one row down and one column right each time. The
      // start moves on by 7 cells per round, and the remainder wraps it round the tile.
      for (int c = 0; c < 12; ++c) stroke[static_cast<size_t>((n * 7 + c * 41) % 1600)] = 5;
      h.add_tile_step({{k, XorPatch::between(blank, stroke), false, "", ""}}, k);
    }
  }
  // Of the 3000 steps added to each slot the oldest may go, but 500 must remain while the whole
  // history keeps within its bound.
  for (int k = 1; k <= 9; ++k) EXPECT_GE(h.slot(k).done.size(), 500u);
  EXPECT_LT(h.bytes(), 4u * 1000 * 1000);
}

}  // namespace
}  // namespace mox
