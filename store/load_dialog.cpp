#include "store/load_dialog.h"

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/window_title.h"
#include "colour/cycling.h"
#include "colour/message_line.h"
#include "formats/catalogue.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "store/catalogue_browser.h"
#include "store/enlarged_preview.h"
#include "store/name_entry.h"
#include "store/tile_file.h"

namespace mox {

namespace {

using screen_map::kPromptBlanks;
constexpr int kFailureBlanks = 50;

bool ask_question(Editor& e, LoadTarget load_mode, LoadQuestion question) {
  if (question == nullptr || load_mode == LoadTarget::Preview) return true;
  for (;;) {
    try {
      return question(e);
    } catch (const FileError&) {
      forget_names(e, kPromptBlanks);
    }
  }
}

// The file is read and checked before the tile area is cleared, so a name
// mistyped or a damaged file leaves the tile being edited as it was. The
// palette stays as it is.
void load_by_name(Editor& e, LoadTarget load_mode, std::string& name_on_entry) {
  if (load_mode == LoadTarget::Preview) {
    show_enlarged_preview(e, name_on_entry);
    return;
  }
  put_tile_file_into_tile_area(e, e.CurrentFileName, clear_tile);
  redraw_grid_from_slot(e);
  name_on_entry = e.CurrentFileName;
}

}  // namespace

void load_dialog(Editor& e, LoadTarget load_mode, bool catalogue_exists) {
  // The prompt's own text stays as it is; the title says that the arrows
  // browse, while there is a catalogue for them.
  const TitleHint hint(e, catalogue_exists ? "Up or Down browses the catalogue" : "");
  std::string name_on_entry = e.CurrentFileName;
  NameEntry entry;
  e.CurrentFileName.clear();
  draw_prompt(e, "Enter Load Filename (8 char.) ->");
  for (;;) {
    const int k = key::upper(e.backend.read_key());
    cycle_tick(e);
    if (k == key::kNone) continue;
    if (k == key::kEsc) break;
    if (k == key::kEnter) {
      if (entry.count > 0) load_by_name(e, load_mode, name_on_entry);
      break;
    }
    if (edit_name(e, entry, k)) continue;
    if (k == key::kUp || k == key::kDown) {
      // Without a catalogue the arrows are silently ignored.
      if (!catalogue_exists) continue;
      browse_catalogue(e, load_mode, name_on_entry);
      break;
    }
    e.backend.beep();
  }
  // The finish names no tile: after a load by name the tile's name stays
  // empty, while CurrentFileName holds the loaded name.
  e.CurrentFileName = name_on_entry;
  wipe_prompt(e, kPromptBlanks);
  draw_name_field(e, e.edition.tile_name(e));
}

void run_load_command(Editor& e, LoadTarget load_mode, LoadQuestion question) {
  if (!ask_question(e, load_mode, question)) return;
  bool catalogue_exists = e.files.opens_for_reading(kCatalogueFile);
  // A failed load (no such tile, a damaged file, a catalogue that cannot be
  // read) is said on the prompt line; at the key that takes the line away
  // the name is forgotten and the dialog opens again. The user leaves it
  // with Esc.
  for (;;) {
    std::string failure;
    try {
      load_dialog(e, load_mode, catalogue_exists);
      return;
    } catch (const ToldFileError& error) {
      failure = error.what();
    } catch (const FileError&) {
      failure = "The load failed";
    }
    show_until_key(e, failure);
    forget_names(e, kFailureBlanks, /*keep_tile_name=*/load_mode == LoadTarget::TileArea);
    // A browse fails with the grid cleared, or after its tile is in place:
    // the grid follows the tile shown again, as between all operations.
    if (load_mode == LoadTarget::TileArea) redraw_grid_from_slot(e);
    // Without a question the command is the catalogue check and the
    // dialog, so it starts again from the check.
    if (question == nullptr) catalogue_exists = e.files.opens_for_reading(kCatalogueFile);
  }
}

}  // namespace mox
