#include "shell/recovery_question.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "canvas/grid.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "colour/current_colour.h"
#include "colour/message_line.h"
#include "colour/palette_library.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/file_error.h"
#include "platform/keys.h"
#include "platform/replace_file.h"
#include "platform/versions.h"
#include "shell/recovery.h"
#include "shell/undo.h"

namespace mox {

namespace {

// "25.12 14:02", local time.
std::string day_and_minute(int64_t seconds) {
  return local_time_text(seconds, "%d.%m %H:%M");
}

std::string question(const Recovery& r, size_t tiles) {
  const std::string when = " from " + day_and_minute(r.written_at) + "? (Y/N) ->";
  if (tiles == 0)
    return "Recover unsaved colours of palette " + std::to_string(r.palette_number) + when;
  return "Recover " + std::to_string(tiles) + (tiles == 1 ? " unsaved tile" : " unsaved tiles") +
         when;
}

enum class Answer { Yes, No, Leave };

Answer ask(Editor& e, const std::string& text) {
  PointerHidden hidden(e);
  draw_prompt(e, text);
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == 'Y' || k == 'N' || k == key::kEsc) {
      wipe_prompt(e, std::max(screen_map::kPromptBlanks, static_cast<int>(text.size()) + 1));
      return k == 'Y' ? Answer::Yes : k == 'N' ? Answer::No : Answer::Leave;
    }
  }
}

bool holds_work_of_this_run(Editor& e, int k) {
  return slot_picture(e, k) != e.SlotTable[k].stored;
}

// The tiles of the file that this edition puts back: each into its own
// slot where the edition keeps it; an edition with one slot takes the
// file's current slot's tile (or the first) into its own.
struct Placed {
  int slot;
  const RecoveredTile* tile;
};
std::vector<Placed> placing(Editor& e, const Recovery& r) {
  const std::vector<int> own = e.edition.slot_numbers(e);
  std::vector<Placed> placed;
  if (own.size() > 1) {
    for (const RecoveredTile& t : r.tiles) {
      if (std::find(own.begin(), own.end(), t.slot) != own.end()) placed.push_back({t.slot, &t});
    }
    return placed;
  }
  if (r.tiles.empty()) return placed;
  const int wanted = r.current_slot != 0 ? r.current_slot : own.front();
  const RecoveredTile* chosen = &r.tiles.front();
  for (const RecoveredTile& t : r.tiles) {
    if (t.slot == wanted) chosen = &t;
  }
  placed.push_back({own.front(), chosen});
  return placed;
}

// The palette of the file on display, with its colours where they were
// unsaved; they are the palette on display now, not a step of it.
void put_palette_back(Editor& e, const Recovery& r) {
  if (r.palette_number >= Editor::MinPaletteNumber &&
      r.palette_number <= Editor::MaxPaletteNumber && r.palette_number != e.PaletteNumber) {
    select_palette(e, r.palette_number);
  }
  if (!r.palette_unsaved || r.palette_number != e.PaletteNumber) return;
  for (size_t i = 0; i < e.palette.size(); ++i) e.palette[i] = r.palette[i] & 0x3F;
  e.screen.palette_set(e.palette, 0, 255);
  e.history.end_colours();
  take_current_components(e);
  show_rgb(e);
}

void put_tiles_back(Editor& e, const std::vector<Placed>& placed) {
  PointerHidden hidden(e);
  bool others = false;
  for (const Placed& p : placed) {
    put_slot_picture(e, p.slot, Tile{p.tile->pixels});
    e.edition.slot_name(e, p.slot) = p.tile->name;
    others = others || p.slot != e.CurrentSlot;
  }
  if (others) e.edition.slots_changed(e);
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
  draw_name_field(e, e.edition.tile_name(e));
}

// What the file holds beyond what was put back stays in it; a file with
// nothing left goes. Returns how many tiles stay.
size_t keep_the_rest(const RecoveryFile& f, const std::vector<Placed>& placed) {
  Recovery rest = f.recovery;
  std::erase_if(rest.tiles, [&](const RecoveredTile& t) {
    return std::any_of(placed.begin(), placed.end(),
                       [&](const Placed& p) { return p.tile->slot == t.slot; });
  });
  rest.palette_unsaved = false;
  const std::vector<FilePlace> here{{f.file.parent_path(), f.file.filename().string()}};
  if (rest.tiles.empty()) {
    remove_file_everywhere(here);
    return 0;
  }
  try {
    replace_file(f.file.parent_path(), f.file.filename().string(), encode_recovery(rest));
  } catch (const FileError&) {
    // The file stays whole: its tiles are offered again, none is lost.
  }
  return rest.tiles.size();
}

}  // namespace

void offer_recovered_work(Editor& e) {
  for (const RecoveryFile& f : recoveries_of_ended_runs(e)) {
    const std::vector<Placed> placed = placing(e, f.recovery);
    if (placed.empty() && !f.recovery.palette_unsaved) continue;
    bool taken = false;
    {
      PointerHidden hidden(e);
      taken = std::any_of(placed.begin(), placed.end(),
                          [&](const Placed& p) { return holds_work_of_this_run(e, p.slot); });
    }
    if (taken) continue;
    const Answer answer = ask(e, question(f.recovery, placed.size()));
    if (answer == Answer::Leave) return;
    if (answer == Answer::No) continue;
    run_recorded(e, 0, true, [&] {
      put_palette_back(e, f.recovery);
      put_tiles_back(e, placed);
    });
    // The work is this run's now, kept at once; the old file goes only
    // when that went well, so no moment holds it nowhere.
    if (!keep_unsaved_work(e)) continue;
    const size_t left = keep_the_rest(f, placed);
    if (left > 0) {
      show_until_key(e, std::to_string(left) +
                            (left == 1 ? " more tile waits" : " more tiles wait") +
                            " for moxedit or moxtool recover");
    }
  }
}

}  // namespace mox
