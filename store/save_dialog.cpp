#include "store/save_dialog.h"

#include <string>

#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "colour/message_line.h"
#include "colour/palette_library.h"
#include "formats/catalogue.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "store/name_entry.h"
#include "store/tile_file.h"

namespace mox {

namespace {

using screen_map::kPromptBlanks;

// The tile as the screen shows it, into its file and the catalogue, and
// its palette into the library. Returns whether a tile of that name was there and is now kept.
bool save_tile(Editor& e) {
  e.WorkTile = tile_block(tile_area(e));
  const bool kept = write_tile_file(e, e.CurrentFileName);
  note_stored_picture(e);
  catalogue_add(e.files, e.CurrentFileName, e.PaletteNumber);
  // The tile's colours go to the library now, not only when the palette is
  // left: a program that reads the tile meanwhile finds them there.
  save_palette_or_say_why_not(e);
  return kept;
}

// After a save over another tile: where the old one went, until the next
// key (main loop).
void show_kept_note(Editor& e, const std::string& name) {
  draw_prompt(e, "Old " + name + " kept: moxtool versions " + name);
  e.prompt_note_shown = true;
}

// "STONE.mox cannot be written: Permission denied".
std::string what_went_wrong(const FileError& failure) {
  if (const auto* write = dynamic_cast<const WriteError*>(&failure)) {
    return write->file() + " cannot be written: " + write->reason();
  }
  return failure.what();
}

// Reads the name and saves on Enter. A cancel leaves the name that was
// current when the dialog opened, and the tile gets that name too.
void run_save_dialog(Editor& e) {
  std::string name_on_entry = e.CurrentFileName;
  // The tile being edited is saved again under its own name without a
  // note; the version is kept all the same.
  const std::string own_name = e.edition.tile_name(e), working_name = e.CurrentFileName;
  NameEntry entry;
  bool kept = false;
  e.CurrentFileName.clear();
  draw_prompt(e, "Enter Save Filename (8 char.) ->");
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    if (k == key::kNone) continue;
    if (k == key::kEsc) break;
    if (k == key::kEnter) {
      if (entry.count > 0) {
        kept = save_tile(e);
        name_on_entry = e.CurrentFileName;
      }
      break;
    }
    if (!edit_name(e, entry, k)) e.backend.beep();
  }
  e.CurrentFileName = name_on_entry;
  e.edition.set_tile_name(e, e.CurrentFileName);
  wipe_prompt(e, kPromptBlanks);
  draw_name_field(e, e.edition.tile_name(e));
  const std::string& saved = e.CurrentFileName;
  if (kept && saved != own_name && saved != working_name) show_kept_note(e, saved);
}

}  // namespace

// A save that fails (a full disk, a name the file system refuses, a
// catalogue that cannot be written) says why until a key is pressed, then
// forgets the name and asks again; the
// tile file that was there before stays whole, since it is only replaced by
// a complete new one.
void save_dialog(Editor& e) {
  for (;;) {
    try {
      run_save_dialog(e);
      return;
    } catch (const FileError& failure) {
      show_until_key(e, what_went_wrong(failure));
      forget_names(e, kPromptBlanks);
    }
  }
}

}  // namespace mox
