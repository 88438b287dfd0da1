#pragma once

#include <SDL.h>

#include <cstddef>
#include <deque>

#include "platform/keys.h"
#include "platform/sdl/look.h"

namespace mox::sdl {

// Turns SDL key and text events into the editor's key codes (platform/keys.h)
// and keeps them until read, like a PC keyboard buffer: printable characters
// come from text input, Enter, Esc, Backspace and the extended keys from key
// events, so no key arrives twice. A full buffer drops further keys.
class Keyboard {
 public:
  // An event from the backend's look number `look` at the window system.
  void handle(const SDL_Event& event, Look look = 0);
  // The oldest key not yet read, or key::kNone; a key that came in a later
  // look than `up_to_look` waits.
  int pop(Look up_to_look = kAnyLook);
  void clear();
  size_t size() const { return keys_.size(); }

 private:
  // What becomes of the text input that follows a key event.
  enum class TextAfterKey {
    kTake,
    // A chord's text: the chord is no character.
    kDrop,
    // Right Alt is AltGr on many layouts and types characters there; where
    // it gives the key's own character it was held as Alt.
    kDropIfPlain,
  };

  struct Key {
    int code = key::kNone;
    Look look = 0;
  };

  void push(int code, Look look);
  void on_key_down(const SDL_KeyboardEvent& key);
  void on_text(const char* text);
  // A keypad arrow that no text followed is a key of its own.
  void commit_keypad_arrow();

  std::deque<Key> keys_;
  // The look of the event being handled.
  Look look_ = 0;
  TextAfterKey text_after_key_ = TextAfterKey::kTake;
  SDL_Keycode key_sym_ = SDLK_UNKNOWN;
  // Keypad 8, 2, 4 and 6 are arrows unless NumLock gives them digits, which
  // arrive as text right after the key event.
  int keypad_arrow_ = key::kNone;
  Look keypad_arrow_look_ = 0;
};

}  // namespace mox::sdl
