#include "editions/moxedit/gif_import.h"

#include <string>

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "colour/cycling.h"
#include "colour/message_line.h"
#include "editions/moxedit/show_gif.h"
#include "editions/moxedit/slots.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "store/name_entry.h"

namespace mox {

namespace {

using screen_map::kPromptBlanks;
constexpr int kQuestionBlanks = 22;

// The picture may draw on the slot block only.
constexpr Rect kBlock = screen_map::kSlotBlock;

// Puts the whole screen back into the view also when the import fails, so
// that the load command's recovery draws where it means to.
class SlotBlockView {
 public:
  explicit SlotBlockView(Screen& screen) : screen_(screen) {
    screen_.set_view(kBlock.x1, kBlock.y1, kBlock.x2, kBlock.y2);
  }
  ~SlotBlockView() { screen_.set_view(0, 0, Screen::kWidth - 1, Screen::kHeight - 1); }
  SlotBlockView(const SlotBlockView&) = delete;
  SlotBlockView& operator=(const SlotBlockView&) = delete;

 private:
  Screen& screen_;
};

// What the import says when the picture did not come in whole: the slots
// have taken what is on the screen all the same, and lost their names.
const char* import_trouble(int status, int rows_decoded) {
  if (status == kGifDrawn) return nullptr;
  if (status == kGifNotOpened) return "Gif file not found!!!";
  if (status == kGifDataError && rows_decoded > 0) return "Gif damaged, only its top came in!!!";
  return "Not a Gif picture the import reads!!!";
}

// The picture goes over the slot block; then every slot takes its tile from
// the screen and loses its name, and slot 7 becomes current.
void import_picture(Editor& e) {
  release_slot(e);
  int status = kGifDrawn, rows_decoded = 0;
  {
    SlotBlockView view(e.screen);
    const std::string name = gif_file_name(e.files, e.CurrentFileName);
    status =
        show_gif(e.screen, kModeReplace, kBlock.x1, kBlock.y1, e.files.path(name), rows_decoded);
  }
  e.CurrentSlot = 7;
  for (int k = 1; k <= 9; ++k) {
    TileSlot& slot = e.SlotTable[k];
    slot.image = tile_on_screen(e.screen, {slot.x, slot.y});
    slot.name.clear();
  }
  draw_slot_highlight(e);
  e.edition.tile_area_changed(e);
  redraw_grid_from_slot(e);
  e.CurrentFileName.clear();
  draw_name_field(e, e.SlotTable[e.CurrentSlot].name);
  wipe_prompt(e, kPromptBlanks);
  if (const char* trouble = import_trouble(status, rows_decoded)) show_until_key(e, trouble);
}

}  // namespace

std::string gif_file_name(const Files& files, const std::string& typed) {
  return files.find(typed + ".gif");
}

bool gif_question(Editor& e) {
  draw_prompt(e, "Load from gif (Y/N) ->");
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == key::kEsc) return false;
    if (k == 'Y') {
      gif_import(e);
      return false;
    }
    if (k == 'N' || k == key::kUp || k == key::kDown) {
      wipe_prompt(e, kQuestionBlanks);
      return true;
    }
  }
}

void gif_import(Editor& e) {
  NameEntry entry;
  e.CurrentFileName.clear();
  draw_prompt(e, "Enter Gif Filename (8 char.) -->");
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    cycle_tick(e);
    if (k == key::kEsc || (k == key::kEnter && entry.count == 0)) {
      wipe_prompt(e, kPromptBlanks);
      return;
    }
    if (k == key::kEnter) {
      import_picture(e);
      return;
    }
    // Unlike the tile names, a picture's name takes no space, and keys that
    // do not edit it pass without a sound.
    if (k != ' ') edit_name(e, entry, k);
  }
}

}  // namespace mox
