#pragma once

#include <SDL.h>

#include <array>

namespace mox::sdl {

// Turns SDL key and text events into the editor's key codes (platform/keys.h)
// and keeps them until read, like a PC keyboard buffer: printable characters
// come from text input, Enter, Esc, Backspace and the extended keys from key
// events, so no key arrives twice. A full buffer drops further keys.
class Keyboard {
 public:
  static constexpr int kCapacity = 16;

  void handle(const SDL_Event& event);
  // The oldest key not yet read, or key::kNone.
  int pop();
  void clear();
  int size() const { return count_; }

 private:
  void push(int key);
  void on_key_down(const SDL_KeyboardEvent& key);
  void on_text(const char* text);

  std::array<int, kCapacity> keys_{};
  int first_ = 0;
  int count_ = 0;
  // Left Alt+L also produces the text "l" right after its key event.
  bool drop_alt_l_text_ = false;
};

}  // namespace mox::sdl
