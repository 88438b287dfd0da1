/*
 * Editor state is gathered into a TitleState, composed into one line and passed to the backend.
 * The last title sent is kept in the editor for comparison. A TitleHint puts its text into that
 * state for its own lifetime.
 */
#include "canvas/window_title.h"

#include <utility>

#include "model/edition.h"
#include "model/editor.h"

namespace mox {

namespace {

// Zero takes a plus: 3 gives "+3", 0 gives "+0" and -2 gives "-2".
std::string signed_number(int n) {
  std::string text(1, n < 0 ? '-' : '+');
  text += std::to_string(n < 0 ? -n : n);
  return text;
}

}  // namespace

std::string compose_window_title(const TitleState& state) {
  std::string title = state.program;
  if (!state.tile.empty()) title += " - " + state.tile;
  title += " - palette " + std::to_string(state.palette);
  if (state.cycling) title += " - cycling " + std::to_string(state.cycle_delay);
  if (state.shift) {
    title += " - shift " + signed_number(state.shift->x) + " " + signed_number(state.shift->y);
  }
  if (!state.hint.empty()) title += " - " + state.hint;
  return title;
}

void update_window_title(Editor& e) {
  TitleState state;
  state.program = e.edition.program_name();
  state.tile = e.edition.tile_name(e);
  state.palette = e.PaletteNumber;
  state.cycling = e.CyclingOn;
  state.cycle_delay = e.CycleDelay;
  state.shift = e.shift_offset;
  state.hint = e.title_hint;
  const std::string title = compose_window_title(state);
  if (title == e.window_title) return;
  e.window_title = title;
  e.backend.set_window_title(title);
}

// The earlier hint is moved out before the new one replaces it, so nested hints must end in
// reverse order.
TitleHint::TitleHint(Editor& e, std::string hint) : e_(e), before_(std::move(e.title_hint)) {
  e_.title_hint = std::move(hint);
  update_window_title(e_);
}

TitleHint::~TitleHint() {
  // The window keeps showing the old hint until update_window_title next runs.
  e_.title_hint = std::move(before_);
}

}  // namespace mox
