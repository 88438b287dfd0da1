#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/xor_patch.h"
#include "tile/tile.h"

namespace mox {

// A slot's part of a step: what happened to its picture, and to its name
// when the step changed that too.
struct SlotChange {
  int slot = 0;
  XorPatch picture;  // over the tile's 1600 pixels, row by row
  bool name_changed = false;
  std::string name_before;
  std::string name_after;
};

// A slot's picture and name as a step found them.
struct SlotState {
  int slot = 0;
  Tile picture;
  std::string name;
};

// One user action that changed pictures of slots (a tile step) or entries
// of the palette on display (a colour step).
struct Step {
  uint64_t order = 0;             // a higher number is a newer step
  std::vector<SlotChange> slots;  // a tile step: its slot, or every slot a GIF import changed
  XorPatch colours;               // a colour step: over the palette's 768 bytes
  // The slot being edited before and after a step that changed it (a GIF
  // import makes slot 7 current), else 0.
  int current_before = 0;
  int current_after = 0;
  // The F key and colour of a colour step that further presses may join.
  int merge_key = 0;
  int merge_index = -1;

  bool is_colour_step() const { return slots.empty(); }
  // Memory the step holds, for the bounds.
  size_t bytes() const;
};
using StepPtr = std::shared_ptr<Step>;

// One history: the steps that can be undone, oldest first, and those that
// can be redone, the next one last.
struct StepList {
  std::deque<StepPtr> done;
  std::deque<StepPtr> undone;
  size_t bytes = 0;
};

// Carries out steps for History::undo and History::redo.
class StepTarget {
 public:
  virtual ~StepTarget() = default;
  // Applies the change to slot c.slot's picture; a changed name becomes
  // name_before when undoing and name_after when redoing.
  virtual void change_slot(const SlotChange& c, bool undoing) = 0;
  virtual void change_colours(const XorPatch& p) = 0;
  // Makes slot k the one being edited, after its pictures were put back.
  virtual void change_current(int k) = 0;
};

// Every slot has its own history of tile steps; the palette on display has
// one of colour steps. Undo takes whichever is newer, the current slot's
// last step or the palette's; redo takes back the one undone last. A step
// that changed several slots (a GIF import) sits in each of their
// histories and is undone and redone in all of them at once, together with
// what those slots did after it.
class History {
 public:
  static constexpr int kSlots = 9;
  // Bounds on memory, oldest steps dropped first: a painting stroke costs a
  // few hundred bytes, so each slot keeps well over 500 of them, and all
  // histories together stay under 4 MB.
  static constexpr size_t kSlotBudget = 320 * 1024;
  static constexpr size_t kColourBudget = 48 * 1024;

  // A new tile step, made while slot `current` is being edited; the step
  // made it the current one when `before` is another.
  void add_tile_step(std::vector<SlotChange> changes, int current, int before = 0);
  // A new colour step. Presses of the same F key (`key`, else 0) on the same
  // colour index in a row make one step.
  void add_colour_step(XorPatch change, int current, int key, int index);
  // Whatever comes next is no longer part of the F-key step before it.
  void close_merge() { merge_open_ = false; }
  // A key reaches the key table: only the same key again may join a step.
  void note_key(int key) {
    if (key != previous_key_) close_merge();
    previous_key_ = key;
  }
  // The palette's history ends: another palette came on display, or its
  // entries were rotated.
  void end_colours();

  // False when there is nothing to undo or redo.
  bool undo(int current, StepTarget& target);
  bool redo(int current, StepTarget& target);

  const StepList& slot(int k) const { return tiles_[static_cast<size_t>(k)]; }
  const StepList& colours() const { return colours_; }
  // Counts the ends of the palette's history.
  uint64_t colour_epoch() const { return colour_epoch_; }
  // All histories together, each step counted once.
  size_t bytes() const;

 private:
  StepList& list_of(int k) { return tiles_[static_cast<size_t>(k)]; }
  void move_step(StepPtr s, StepTarget& target, bool undoing);
  void forget_undone(StepList& list);
  void trim(StepList& list, size_t budget);

  std::array<StepList, kSlots + 1> tiles_;  // slots 1 to 9
  StepList colours_;
  uint64_t last_order_ = 0;
  uint64_t colour_epoch_ = 0;
  bool merge_open_ = false;
  int previous_key_ = 0;
};

}  // namespace mox
