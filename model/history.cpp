#include "model/history.h"

#include <unordered_set>

#include "platform/palette.h"

namespace mox {

namespace {

// What the allocator and a history's queue add to each step.
constexpr size_t kStepOverhead = 64;

size_t string_bytes(const std::string& s) {
  // Short names live inside the string itself.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

void push(std::deque<StepPtr>& q, StepList& list, const StepPtr& s) {
  q.push_back(s);
  list.bytes += s->bytes();
}

// Removes the steps that `drop` picks from one queue of a list and hands
// each to `dropped`.
template <typename Pick, typename Dropped>
void remove_from(std::deque<StepPtr>& q, StepList& list, Pick drop, Dropped dropped) {
  for (auto it = q.begin(); it != q.end();) {
    if (drop(*it)) {
      list.bytes -= (*it)->bytes();
      StepPtr s = *it;
      it = q.erase(it);
      dropped(s);
    } else {
      ++it;
    }
  }
}

}  // namespace

size_t Step::bytes() const {
  size_t n =
      sizeof(Step) + kStepOverhead + colours.heap_bytes() + slots.capacity() * sizeof(SlotChange);
  for (const SlotChange& c : slots) {
    n += c.picture.heap_bytes() + string_bytes(c.name_before) + string_bytes(c.name_after);
  }
  return n;
}

void History::add_tile_step(std::vector<SlotChange> changes, int current, int before) {
  close_merge();
  forget_undone(list_of(current));
  forget_undone(colours_);
  for (const SlotChange& c : changes) forget_undone(list_of(c.slot));
  auto s = std::make_shared<Step>();
  s->order = ++last_order_;
  s->slots = std::move(changes);
  if (before != 0 && before != current) {
    s->current_before = before;
    s->current_after = current;
  }
  for (const SlotChange& c : s->slots) push(list_of(c.slot).done, list_of(c.slot), s);
  for (const SlotChange& c : s->slots) trim(list_of(c.slot), kSlotBudget);
}

void History::add_colour_step(XorPatch change, int current, int key, int index) {
  if (merge_open_ && key != 0 && !colours_.done.empty()) {
    Step& top = *colours_.done.back();
    if (top.order == last_order_ && top.merge_key == key && top.merge_index == index) {
      colours_.bytes -= top.bytes();
      top.colours.combine(change, kPaletteBytes);
      colours_.bytes += top.bytes();
      return;
    }
  }
  forget_undone(colours_);
  forget_undone(list_of(current));
  auto s = std::make_shared<Step>();
  s->order = ++last_order_;
  s->colours = std::move(change);
  s->merge_key = key;
  s->merge_index = index;
  merge_open_ = key != 0;
  push(colours_.done, colours_, s);
  trim(colours_, kColourBudget);
}

void History::end_colours() {
  colours_ = StepList{};
  ++colour_epoch_;
  close_merge();
}

bool History::undo(int current, StepTarget& target) {
  const StepList& tiles = list_of(current);
  StepPtr pick;
  if (!tiles.done.empty()) pick = tiles.done.back();
  if (!colours_.done.empty() && (!pick || colours_.done.back()->order > pick->order)) {
    pick = colours_.done.back();
  }
  if (!pick) return false;
  close_merge();
  move_step(pick, target, true);
  return true;
}

bool History::redo(int current, StepTarget& target) {
  const StepList& tiles = list_of(current);
  StepPtr pick;
  if (!tiles.undone.empty()) pick = tiles.undone.back();
  if (!colours_.undone.empty() && (!pick || colours_.undone.back()->order < pick->order)) {
    pick = colours_.undone.back();
  }
  if (!pick) return false;
  close_merge();
  move_step(pick, target, false);
  return true;
}

// Undoing moves a step from the done lists of its histories to the undone
// ones, redoing back. The step must be the newest one in each list it
// leaves, so what its slots did after it (undoing) or undid after it
// (redoing) moves first.
void History::move_step(StepPtr s, StepTarget& target, bool undoing) {
  const auto from = [undoing](StepList& l) -> std::deque<StepPtr>& {
    return undoing ? l.done : l.undone;
  };
  const auto to = [undoing](StepList& l) -> std::deque<StepPtr>& {
    return undoing ? l.undone : l.done;
  };
  if (s->is_colour_step()) {
    target.change_colours(s->colours);
    from(colours_).pop_back();
    to(colours_).push_back(s);
    return;
  }
  for (const SlotChange& c : s->slots) {
    StepList& list = list_of(c.slot);
    while (from(list).back() != s) move_step(from(list).back(), target, undoing);
  }
  for (const SlotChange& c : s->slots) {
    target.change_slot(c, undoing);
    StepList& list = list_of(c.slot);
    from(list).pop_back();
    to(list).push_back(s);
  }
  const int current = undoing ? s->current_before : s->current_after;
  if (current != 0) target.change_current(current);
}

// A step that could be redone goes, and with it, in every slot it covers,
// the steps made after it, which built on it.
void History::forget_undone(StepList& list) {
  std::vector<StepPtr> work(list.undone.begin(), list.undone.end());
  for (const StepPtr& s : list.undone) list.bytes -= s->bytes();
  list.undone.clear();
  while (!work.empty()) {
    const StepPtr s = work.back();
    work.pop_back();
    for (const SlotChange& c : s->slots) {
      StepList& other = list_of(c.slot);
      remove_from(
          other.undone, other, [&](const StepPtr& t) { return t->order >= s->order; },
          [&](const StepPtr& t) {
            if (t != s) work.push_back(t);
          });
    }
  }
}

// The oldest step goes first, and with it, in every slot it covers, the
// steps made before it.
void History::trim(StepList& list, size_t budget) {
  while (list.bytes > budget && !list.done.empty()) {
    const StepPtr oldest = list.done.front();
    if (oldest->is_colour_step()) {
      list.bytes -= oldest->bytes();
      list.done.pop_front();
      continue;
    }
    std::vector<StepPtr> work{oldest};
    while (!work.empty()) {
      const StepPtr s = work.back();
      work.pop_back();
      for (const SlotChange& c : s->slots) {
        StepList& other = list_of(c.slot);
        remove_from(
            other.done, other, [&](const StepPtr& t) { return t->order <= s->order; },
            [&](const StepPtr& t) {
              if (t != s) work.push_back(t);
            });
      }
    }
  }
}

size_t History::bytes() const {
  std::unordered_set<const Step*> seen;
  size_t n = 0;
  const auto count = [&](const StepList& list) {
    for (const auto* q : {&list.done, &list.undone}) {
      for (const StepPtr& s : *q) {
        if (seen.insert(s.get()).second) n += s->bytes();
      }
    }
  };
  for (const StepList& list : tiles_) count(list);
  count(colours_);
  return n;
}

}  // namespace mox
