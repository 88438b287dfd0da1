#include "store/catalogue_browser.h"

#include <array>

#include "canvas/grid.h"
#include "canvas/text.h"
#include "canvas/window_title.h"
#include "colour/cycling.h"
#include "colour/palette_library.h"
#include "formats/catalogue.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"
#include "store/browse_stride.h"
#include "store/enlarged_preview.h"
#include "store/tile_file.h"

namespace mox {

namespace {

// The palette numbers the library's keys reach; a record with another
// number (only a damaged catalogue has one) leaves the palette alone.
bool listed_palette(int palette) {
  return palette >= Editor::MinPaletteNumber && palette <= Editor::MaxPaletteNumber;
}

// What a browse says when the catalogue cannot be opened or read, another
// program holding it too long included.
constexpr const char* kCannotRead = "moxidx.dat cannot be read";

// Another program may be changing the catalogue: a record is read between
// its changes, never in the middle of one.
bool read_record(Editor& e, RecordFile& catalogue, int n, CatalogueRecord& r) {
  try {
    const CatalogueLock reading(e.files, FileLock::Kind::Shared);
    return catalogue.read(n, r);
  } catch (const FileError&) {
    throw ToldFileError(kCannotRead);
  }
}

RecordFile open_catalogue(Editor& e) {
  try {
    return RecordFile(e.files, kCatalogueFile, kRecordBytes);
  } catch (const FileError&) {
    throw ToldFileError(kCannotRead);
  }
}

// CurrentFileName's tile shown as the mode says; `palette` is the record's.
void show_browsed_tile(Editor& e, LoadTarget load_mode, int palette,
                       const std::string& name_on_entry) {
  if (load_mode == LoadTarget::Preview) {
    show_enlarged_preview(e, name_on_entry);
    return;
  }
  // A tile that cannot be read leaves the one shown before.
  put_tile_file_into_tile_area(e, e.CurrentFileName, blank_slot);
  e.edition.set_tile_name(e, e.CurrentFileName);
  draw_name_field(e, e.edition.tile_name(e));
  // Stores the palette on display before the tile's own is loaded; one that
  // cannot be stored stays on display, and the browse goes on.
  if (listed_palette(palette)) select_palette(e, palette);
}

void browse_next(Editor& e, LoadTarget load_mode, RecordFile& catalogue,
                 const std::string& name_on_entry) {
  CatalogueRecord r;
  if (!read_record(e, catalogue, e.BrowsePosition + 1, r)) return;  // the end: nothing changes
  ++e.BrowsePosition;
  e.CurrentFileName = record_name(r);
  show_browsed_tile(e, load_mode, record_palette(r), name_on_entry);
}

void browse_previous(Editor& e, LoadTarget load_mode, RecordFile& catalogue,
                     const std::string& name_on_entry) {
  if (e.BrowsePosition <= 1) return;
  --e.BrowsePosition;
  CatalogueRecord r;
  read_record(e, catalogue, e.BrowsePosition, r);
  e.CurrentFileName = record_name(r);
  show_browsed_tile(e, load_mode, record_palette(r), name_on_entry);
}

// PgDn, PgUp, Home and End: straight to the record they lead to, shown as
// one arrow step shows its record.
void browse_stride(Editor& e, LoadTarget load_mode, RecordFile& catalogue, int key,
                   const std::string& name_on_entry) {
  int count;
  {
    const CatalogueLock reading(e.files, FileLock::Kind::Shared);
    count = catalogue.count();
  }
  const int target = browse_stride_target(key, e.BrowsePosition, count);
  if (target == 0) return;
  CatalogueRecord r;
  if (!read_record(e, catalogue, target, r)) return;
  e.BrowsePosition = target;
  e.CurrentFileName = record_name(r);
  show_browsed_tile(e, load_mode, record_palette(r), name_on_entry);
}

}  // namespace

void browse_catalogue(Editor& e, LoadTarget load_mode, std::string& name_on_entry) {
  if (load_mode == LoadTarget::TileArea) {
    clear_tile(e);
  } else {
    clear_enlarged_preview(e);
  }
  e.CurrentFileName.clear();
  draw_prompt(e, "Press Enter or Esc to start drawing again ");
  // The tile being edited keeps its name while a view-only browse runs.
  draw_name_field(e, e.edition.tile_name(e));
  {
    const TitleHint hint(e, "browsing: Up Down PgUp PgDn Home End, Enter or Esc ends");
    RecordFile catalogue = open_catalogue(e);
    browse_next(e, load_mode, catalogue, name_on_entry);
    update_window_title(e);
    for (;;) {
      const int k = key::upper(e.backend.read_key());
      cycle_tick(e);
      if (k == key::kEsc || k == key::kEnter) break;
      if (k == key::kUp) browse_previous(e, load_mode, catalogue, name_on_entry);
      if (k == key::kDown) browse_next(e, load_mode, catalogue, name_on_entry);
      browse_stride(e, load_mode, catalogue, k, name_on_entry);
      if (k != key::kNone) update_window_title(e);
    }
  }
  if (load_mode == LoadTarget::TileArea) {
    redraw_grid_from_slot(e);
    name_on_entry = e.CurrentFileName;
  }
}

}  // namespace mox
