#include "shell/undo.h"

#include <string>
#include <vector>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "colour/current_colour.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"

namespace mox {

namespace {

SlotState slot_state(Editor& e, int k) {
  return {k, slot_picture(e, k), e.edition.slot_name(e, k)};
}

// The slot's change since `before`, if any.
bool slot_change(Editor& e, const SlotState& before, bool names_count, SlotChange& change) {
  const SlotState after = slot_state(e, before.slot);
  const bool picture_changed = after.picture != before.picture;
  const bool name_changed = after.name != before.name;
  if (!picture_changed && !(names_count && name_changed)) return false;
  change.slot = before.slot;
  change.picture = XorPatch::between(before.picture.indexes, after.picture.indexes);
  change.name_changed = name_changed;
  change.name_before = before.name;
  change.name_after = after.name;
  return true;
}

// The function keys, by one or with Shift by eight.
bool is_rgb_key(int key) {
  return (key >= key::kF1 && key <= key::kF6) || (key >= key::kShiftF1 && key <= key::kShiftF6);
}

// Puts steps back on the screen: pictures into their slots, entries into
// the palette; then shows the result once, as the editor draws it.
class ScreenTarget final : public StepTarget {
 public:
  explicit ScreenTarget(Editor& e) : e_(e) {}

  void change_slot(const SlotChange& c, bool undoing) override {
    Tile p = slot_picture(e_, c.slot);
    c.picture.apply(p.indexes);
    put_slot_picture(e_, c.slot, p);
    if (c.name_changed) e_.edition.slot_name(e_, c.slot) = undoing ? c.name_before : c.name_after;
    if (c.slot == e_.CurrentSlot) {
      current_changed_ = true;
    } else {
      others_changed_ = true;
    }
  }

  void change_colours(const XorPatch& p) override {
    p.apply(e_.palette);
    const size_t at = 3 * static_cast<size_t>(e_.CurrentColour.index);
    current_colour_changed_ =
        current_colour_changed_ || p.touches(at) || p.touches(at + 1) || p.touches(at + 2);
    colours_changed_ = true;
  }

  // The current slot's picture moves from the screen into its image, and
  // the new one's from its image onto the screen; the slots are then shown
  // again with the frame round the new one.
  void change_current(int k) override {
    if (k == e_.CurrentSlot) return;
    const Tile leaving = slot_picture(e_, e_.CurrentSlot);
    const int left = e_.CurrentSlot;
    const Tile coming = slot_picture(e_, k);
    e_.CurrentSlot = k;
    put_slot_picture(e_, k, coming);
    put_slot_picture(e_, left, leaving);
    others_changed_ = true;
  }

  void show() {
    if (others_changed_) e_.edition.slots_changed(e_);
    if (current_changed_ || others_changed_) {
      e_.edition.tile_area_changed(e_);
      redraw_grid_from_slot(e_);
      draw_name_field(e_, e_.edition.tile_name(e_));
    }
    if (colours_changed_) {
      e_.screen.palette_set(e_.palette, 0, 255);
      // The read-out follows the entry it shows, so the next F key steps on
      // from what is on display.
      if (current_colour_changed_) take_current_components(e_);
      show_rgb(e_);
    }
  }

 private:
  Editor& e_;
  bool current_changed_ = false;
  bool others_changed_ = false;
  bool colours_changed_ = false;
  bool current_colour_changed_ = false;
};

}  // namespace

void run_recorded(Editor& e, int key, bool names_count, const std::function<void()>& command) {
  std::vector<SlotState> before;
  {
    PointerHidden hidden(e);
    for (int k : e.edition.slot_numbers(e)) before.push_back(slot_state(e, k));
  }
  const int current_before = e.CurrentSlot;
  const Palette palette_before = e.palette;
  const uint64_t epoch = e.history.colour_epoch();

  command();

  std::vector<SlotChange> changes;
  {
    PointerHidden hidden(e);
    for (const SlotState& b : before) {
      SlotChange c;
      if (slot_change(e, b, names_count, c)) changes.push_back(std::move(c));
    }
  }
  if (!changes.empty()) e.history.add_tile_step(std::move(changes), e.CurrentSlot, current_before);
  // A palette that came or turned on display meanwhile ended the history:
  // its changes are no step.
  if (e.history.colour_epoch() == epoch && e.palette != palette_before) {
    e.history.add_colour_step(XorPatch::between(palette_before, e.palette), e.CurrentSlot,
                              is_rgb_key(key) ? key : 0, e.CurrentColour.index);
  }
}

void begin_stroke(Editor& e) {
  if (e.stroke_start) return;
  e.stroke_start = slot_state(e, e.CurrentSlot);
}

void end_stroke(Editor& e) {
  if (!e.stroke_start) return;
  SlotChange c;
  bool changed;
  {
    PointerHidden hidden(e);
    changed = slot_change(e, *e.stroke_start, false, c);
  }
  e.stroke_start.reset();
  if (changed) e.history.add_tile_step({std::move(c)}, e.CurrentSlot);
}

void undo_command(Editor& e) {
  PointerHidden hidden(e);
  ScreenTarget target(e);
  if (!e.history.undo(e.CurrentSlot, target)) {
    e.backend.beep();
    return;
  }
  target.show();
}

void redo_command(Editor& e) {
  PointerHidden hidden(e);
  ScreenTarget target(e);
  if (!e.history.redo(e.CurrentSlot, target)) {
    e.backend.beep();
    return;
  }
  target.show();
}

}  // namespace mox
