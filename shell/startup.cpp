#include "shell/startup.h"

#include <algorithm>
#include <exception>
#include <string>

#include "canvas/palette_strip.h"
#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/window_title.h"
#include "colour/current_colour.h"
#include "colour/palette_library.h"
#include "formats/palette_library.h"
#include "model/edition.h"
#include "model/editor.h"
#include "model/screen_map.h"
#include "platform/keys.h"
#include "platform/links.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/recovery.h"
#include "shell/recovery_question.h"
#include "store/catalogue.h"

namespace mox {

namespace {

// False when the graphics mode cannot be entered (no display, or the window
// system refuses a window); the backend has said why on standard error.
bool start_graphics(Editor& e, const std::string& command_line) {
  if (e.backend.set_graphics_mode(e.screen) == 0) return false;
  e.InterfaceColour = kInterfaceColour;
  std::optional<int> palette = parse_start_palette(command_line);
  if (!palette) e.edition.palette_number_rejected(e);
  e.PaletteNumber = palette.value_or(1);

  build_pointer_images(e);
  e.edition.set_up_tile_screen(e);
  load_palette(e);
  draw_palette_strip(e);
  show_current_colour(e);

  e.backend.mouse_enable();
  const Point start = screen_map::kPointerStart;
  e.backend.mouse_move_to(start.x, start.y);
  e.mouse_now = e.PointerState = MouseState{start.x, start.y, 0};
  show_pointer(e);
  return true;
}

// Esc: the unsaved work is kept for recovery, the palette is stored, the
// text screen comes back with the farewell. A palette that cannot be
// stored is said there instead, its colours kept with the unsaved work;
// the exit status is then 1.
int shut_down(Editor& e) {
  keep_unsaved_work(e);
  try {
    save_palette(e);
    // The palette's changes are stored now: the work kept holds them no
    // more.
    keep_unsaved_work(e);
  } catch (const FileError& error) {
    keep_unsaved_work(e, /*palette_unsaved=*/true);
    e.backend.set_text_mode();
    e.backend.text_clear();
    e.backend.text_write_line("Palette" + status_number(e.PaletteNumber) +
                              " was not stored: " + error.what());
    return 1;
  }
  e.backend.set_text_mode();
  e.backend.text_clear();
  e.backend.text_write_line("Thank You for using Mox by the Mox tile editor team");
  e.backend.text_write_line("Please E-Mail any comments if you like or ");
  e.backend.text_write_line("dislike this program to mox-editor@example.org");
  e.backend.text_write_line("");
  e.backend.text_write_line("(c) 2026 The Mox tile editor authors");
  return 0;
}

// Neither the directory nor the state folder takes the unsaved work: the
// prompt line says so, and only a second Esc (or the close button, Ctrl+C)
// leaves, with the reason on the text screen; SIGTERM and SIGHUP leave at
// once. Any other key goes back to the work.
bool leave_with_work_lost(Editor& e, const std::string& reason) {
  const std::string line = "Unsaved work cannot be kept: " + reason + " - Esc again leaves";
  {
    PointerHidden hidden(e);
    draw_prompt(e, line);
  }
  const bool ended_by_signal = !e.backend.ask_again_before_ending();
  int k = key::kNone;
  while ((k = e.backend.read_key()) == key::kNone) {
  }
  {
    PointerHidden hidden(e);
    wipe_prompt(e, std::max(screen_map::kPromptBlanks, static_cast<int>(line.size())));
  }
  if (k != key::kEsc) return false;
  e.backend.set_text_mode();
  e.backend.text_clear();
  const std::string said = "Unsaved work was not kept: " + reason;
  e.backend.text_write_line(said);
  if (ended_by_signal) e.backend.error_write_line(said);
  return true;
}

}  // namespace

int run_editor(Editor& e, const std::string& command_line) {
  e.backend.detect_processor();
  e.backend.detect_chipset();
  e.backend.detect_video_memory();
  e.backend.detect_mouse();
  e.backend.text_clear();

  if (palette_library_missing(e)) {
    e.backend.text_write_line("Palettes.dat file is missing!!!");
    // Both programs refuse a library that is no file, and say what it is.
    if (const std::string other = what_is_not_a_file(e.files.path(kPaletteLibraryFile));
        !other.empty()) {
      e.backend.text_write_line(std::string(kPaletteLibraryFile) + " is " + other + ", not a file");
    }
    return 1;
  }
  // The general handler: any failure from here on that neither the
  // catalogue's upkeep nor a dialog handles (a fault of the program) ends it
  // without storing anything.
  try {
    // Both programs may run side by side: only what a killed one left goes.
    tidy_working_directory(e);
    tell_what_can_be_recovered(e);
    // Without a screen nobody can work: no farewell, nothing stored.
    if (!start_graphics(e, command_line)) return 1;
    // The window is named before the first question, which a desktop's
    // window list shows as any other.
    update_window_title(e);
    offer_recovered_work(e);
    for (;;) {
      run_main_loop(e);
      std::string reason;
      if (keep_unsaved_work(e, false, &reason)) break;
      if (leave_with_work_lost(e, reason)) return 1;
    }
    return shut_down(e);
  } catch (const std::exception&) {
    // What the user made is kept even now.
    keep_unsaved_work(e);
    e.backend.set_text_mode();
    e.backend.text_clear();
    e.backend.text_write_line("An unexpected error has occured!!!");
    return 1;
  }
}

}  // namespace mox
