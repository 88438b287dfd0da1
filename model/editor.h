#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "model/history.h"
#include "model/tile.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace mox {

// Pointer images in the block layout.
using SmallPointerImage = std::array<uint8_t, 4 + 7 * 7>;
using LargePointerImage = std::array<uint8_t, 4 + 23 * 23>;

struct TileSlot {
  int x = 0;
  int y = 0;
  Tile image;  // the picture while another slot is current
  std::string name;
};

struct CurrentColourState {
  int index = 1;
  int red = 0;
  int green = 0;
  int blue = 0;
};

class Edition;

// What a load does with the tile it reads: L puts it into the tile area,
// Alt+L only shows it in the enlarged preview.
enum class LoadTarget { TileArea = 0, Preview = 1 };

// The editor's program-wide state: every table and scalar, created at
// start-up and alive until the program ends. Operations are plain functions
// taking this record.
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
  // The single-tile edition's shift holds the shifted tile here between
  // taking it from its preview and putting it back.
  TileImage ShiftBuffer{};
  std::array<TileSlot, 10> SlotTable{};  // entries 1 to 9
  int CurrentSlot = 7;
  Palette palette{};  // the working Palette, equal to the display's registers
  // Record PaletteNumber as this editor last read or wrote it: the display
  // differs from it only where this editor changed colours, and the file
  // only where another program wrote meanwhile.
  Palette palette_on_file{};

  int InterfaceColour = kInterfaceColour;
  int PaletteNumber = 1;
  static constexpr int MinPaletteNumber = kFirstPaletteNumber;
  static constexpr int MaxPaletteNumber = kLastPaletteNumber;
  CurrentColourState CurrentColour;
  std::string CurrentFileName;
  const std::string TileExtension = kTileExtension;
  int BrowsePosition = 0;
  int CycleDelay = kStartCycleDelay;
  int CycleCounter = 0;
  bool CyclingOn = false;
  MouseState mouse{200, 200, 0};
  MouseState PointerState{200, 200, 0};
  int CellX = 0;
  int CellY = 0;
  LoadTarget LoadMode = LoadTarget::TileArea;
  bool CatalogueExists = false;
  // The click that ended a blend does nothing else: the main loop takes no
  // button until all of them have been released once.
  bool ButtonsHeldFromBlend = false;

  // Undo and redo; the picture a painting stroke started from.
  History history;
  std::optional<SlotState> stroke_start;
  std::string window_title;
  // What the title shows of a mode while it runs: the shift mode's offset
  // so far, and a hint from the dialog waiting for a key.
  std::optional<Point> shift_offset;
  std::string title_hint;

  // The picture last copied with Ctrl+Insert, kept here besides the
  // clipboard file; it stands in for the file while that could not be
  // written.
  std::optional<std::array<uint8_t, kTilePixels>> copied_picture;
  bool copied_picture_unwritten = false;

  // Pointer hiding nests: the image is off the screen while the depth is
  // above zero, and comes back when the outermost hider shows it again.
  int pointer_hide_depth = 1;  // hidden until start-up shows it
  bool pointer_on_screen = false;
};

}  // namespace mox
