#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/palette_library.h"
#include "formats/recovery_file.h"
#include "formats/tile_file.h"
#include "model/history.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "tile/tile.h"

namespace mox {

// Pointer images in the block layout.
using SmallPointerImage = std::array<uint8_t, 4 + 7 * 7>;
using LargePointerImage = std::array<uint8_t, 4 + 23 * 23>;

struct TileSlot {
  int x = 0;
  int y = 0;
  Tile image;  // the picture while another slot is current
  std::string name;
  // The picture last loaded into the slot or saved from it (blank at
  // start): a slot whose picture differs holds unsaved work.
  Tile stored{};
};

// Where the run keeps its unsaved work (shell/recovery.h): its recovery
// file, written a few seconds after a change by a thread of its own.
struct RecoveryState {
  std::string file;         // under the recovery folder; named at the first need
  std::string working_dir;  // the directory's full name, which the file records
  Recovery handed;          // the work last handed to the writer or written
  int delay_ms = 3000;      // below 0: written only on the way out
  LaterWriter writer;
  std::chrono::steady_clock::time_point painting_noted{};
};

struct CurrentColourState {
  int index = 1;
  int red = 0;
  int green = 0;
  int blue = 0;
};

class Edition;

// The editor's program-wide state: every table and scalar, created at
// start-up and alive until the program ends. Operations are plain functions
// taking this record.
//
// Where the pictures are:
// - The current slot's picture is its area on the screen (tile_origin(), 40
//   by 40 pixels), not its TileSlot::image: painting, fills, mirrors, turns,
//   shifts and loads change the screen, and saving reads it back from there.
//   The grid shows the same tile magnified; redraw_grid_from_slot() makes
//   it follow the slot area, copy_grid_to_slot() the other way round.
// - Every other slot's picture is its TileSlot::image, taken from the
//   screen when the slot stops being current and put back when it becomes
//   current again (editions/moxedit/slots.cpp). moxsolo has one slot only.
// - The pointer is drawn into the same screen pixels by exclusive-or
//   (canvas/pointer.h). Every read of a picture from the screen, and every
//   drawing, therefore happens with the pointer hidden (PointerHidden),
//   or it would read or leave the pointer's pixels flipped.
// - The palette on display is `palette`, equal to the screen's registers;
//   `palette_on_file` is library record PaletteNumber as last read or
//   written here.
// - WorkTile is the tile files' buffer: loads read into it and saves write
//   from it, and a file shorter than a tile leaves the rest of the tile
//   before it there, so it keeps its contents from one command to the next.
//
// Who changes which fields (others only read them):
// - the slots (SlotTable, CurrentSlot): editions/moxedit/ and undo;
// - the palette, PaletteNumber, CurrentColour and the cycling fields:
//   colour/ (and undo for the palette; start-up for the first ones);
// - CurrentFileName, BrowsePosition, WorkTile: the dialogs in store/, GIF
//   import, and the key table's C;
// - mouse_now, PointerState, CellX, CellY, buttons_held_from_blend: the main loop
//   (shell/main_loop.cpp), the blend, and the key reference and the map
//   view for their click;
// - history and stroke_start: shell/undo.cpp; the pointer's fields and
//   images: canvas/pointer.cpp; window_title: the main loop.
// A value that goes only from one function to the next is an argument or a
// result, not a field here.
//
// Names: the editor's long-standing state keeps its long-standing names,
// in PascalCase: SmallPointer, LargePointer, WorkTile, SlotTable,
// CurrentSlot, InterfaceColour, PaletteNumber, Min/MaxPaletteNumber,
// CurrentColour, CurrentFileName, BrowsePosition, CycleDelay, CycleCounter,
// CyclingOn, PointerState, CellX and CellY. (The working palette is
// `palette`, as `Palette` is its type.) Every other field, and every new
// one, is snake_case.
struct Editor {
  Editor(Screen& screen, Backend& backend, Files& files, Edition& edition)
      : screen(screen), backend(backend), files(files), edition(edition) {}

  Screen& screen;
  Backend& backend;
  Files& files;
  Edition& edition;

  SmallPointerImage SmallPointer{};
  LargePointerImage LargePointer{};
  TileImage WorkTile{};
  std::array<TileSlot, 10> SlotTable{};  // entries 1 to 9
  int CurrentSlot = 7;
  Palette palette{};  // the working Palette, equal to the display's registers
  // Record PaletteNumber as this editor last read or wrote it: the display
  // differs from it only where this editor changed colours, and the file
  // only where another program wrote meanwhile.
  Palette palette_on_file{};
  // The last store of the palette on display failed: its colours are
  // unsaved work, kept for recovery, until a store goes well.
  bool palette_not_stored = false;

  int InterfaceColour = kInterfaceColour;
  int PaletteNumber = 1;
  static constexpr int MinPaletteNumber = kFirstPaletteNumber;
  static constexpr int MaxPaletteNumber = kLastPaletteNumber;
  CurrentColourState CurrentColour;
  std::string CurrentFileName;
  int BrowsePosition = 0;
  int CycleDelay = kStartCycleDelay;
  int CycleCounter = 0;
  bool CyclingOn = false;
  // The mouse as the main loop last read it, and where the pointer image
  // was last drawn: the pointer is redrawn when the two differ.
  MouseState mouse_now{200, 200, 0};
  MouseState PointerState{200, 200, 0};
  int CellX = 0;
  int CellY = 0;
  // The click that ended a blend does nothing else: the main loop takes no
  // button until all of them have been released once.
  bool buttons_held_from_blend = false;

  RecoveryState recovery;
  // A line on the prompt line that goes at the next key (the key then acts
  // as it always does): the version kept by a save over another tile.
  bool prompt_note_shown = false;
  // The seam check's marks, frames drawn over grid cells (cell numbers,
  // row by row), and the length of its line of scores on the
  // prompt line: both go at the next key or click.
  std::vector<int> seam_marks;
  int seam_prompt_length = 0;
  // The seed of the next map view (T), when one is given (a test's);
  // otherwise each map draws one at random.
  std::optional<int> map_seed;

  // Undo and redo; the picture a painting stroke started from.
  History history;
  std::optional<SlotState> stroke_start;
  std::string window_title;
  // What the title shows of a mode while it runs: the shift mode's offset
  // so far, and a hint from the dialog waiting for a key.
  std::optional<Point> shift_offset;
  std::string title_hint;

  // The tile last copied with Ctrl+Insert, kept here besides the clipboard
  // file; it stands in for the file while that could not be written.
  std::optional<Tile> copied_tile;
  bool copied_tile_unwritten = false;

  // Pointer hiding nests: the image is off the screen while the depth is
  // above zero, and comes back when the outermost hider shows it again.
  int pointer_hide_depth = 1;  // hidden until start-up shows it
  bool pointer_on_screen = false;
};

}  // namespace mox
