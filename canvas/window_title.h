#pragma once

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace mox {

struct Editor;

// What the window title tells: the program, the tile's name once it has
// one, the palette number, the cycling delay while cycling runs, the shift
// mode's offset while it runs, and a hint for the dialog that waits.
struct TitleState {
  std::string program;
  std::string tile;
  int palette = 1;
  bool cycling = false;
  int cycle_delay = 0;
  std::optional<Point> shift;
  std::string hint;
};

// "moxedit - GRASS - palette 3 - cycling 40 - shift +3 -2".
std::string compose_window_title(const TitleState& state);

// The title for the editor's state, given to the window only when it
// differs from the one shown, so that an idle editor costs nothing.
void update_window_title(Editor& e);

// A hint in the title for as long as a dialog waits.
class TitleHint {
 public:
  TitleHint(Editor& e, std::string hint);
  ~TitleHint();
  TitleHint(const TitleHint&) = delete;
  TitleHint& operator=(const TitleHint&) = delete;

 private:
  Editor& e_;
  std::string before_;
};

}  // namespace mox
