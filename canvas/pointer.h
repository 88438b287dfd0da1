#pragma once

namespace mox {

struct Editor;

// Draws the pointer images and the blank tile once at start-up; leaves the
// screen cleared to colour 0.
void build_pointer_images(Editor& e);

void toggle_pointer(Editor& e);

// Nesting hide and show: work that draws on the screen or reads it runs
// with the pointer hidden. Only the outermost show puts the image back, at
// PointerState, so no pixel is ever left flipped and no read sees the image.
void hide_pointer(Editor& e);
void show_pointer(Editor& e);

class PointerHidden {
 public:
  explicit PointerHidden(Editor& e) : e_(e) { hide_pointer(e_); }
  ~PointerHidden() { show_pointer(e_); }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Editor& e_;
};

}  // namespace mox
