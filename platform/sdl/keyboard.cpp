#include "platform/sdl/keyboard.h"

#include "platform/keys.h"

namespace mox::sdl {

namespace {

// Shift+F1 to Shift+F6 and Shift+Insert; the other keys with Shift are
// the keys without it.
int shifted_key_code(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F6) return key::kShiftF1 + (sym - SDLK_F1);
  if (sym == SDLK_INSERT) return key::kShiftInsert;
  return key::kNone;
}

// Keys that give no text input, with their codes; the scan codes of the
// extended keys are the PC keyboard's.
int key_code(SDL_Keycode sym, Uint16 mod) {
  if (mod & KMOD_SHIFT) {
    const int shifted = shifted_key_code(sym);
    if (shifted != key::kNone) return shifted;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return key::kEnter;
    case SDLK_ESCAPE:
      return key::kEsc;
    case SDLK_BACKSPACE:
      return key::kBackspace;
    case SDLK_UP:
      return key::kUp;
    case SDLK_DOWN:
      return key::kDown;
    case SDLK_LEFT:
      return key::kLeft;
    case SDLK_RIGHT:
      return key::kRight;
    case SDLK_F1:
      return key::kF1;
    case SDLK_F2:
      return key::kF2;
    case SDLK_F3:
      return key::kF3;
    case SDLK_F4:
      return key::kF4;
    case SDLK_F5:
      return key::kF5;
    case SDLK_F6:
      return key::kF6;
    case SDLK_HOME:
      return key::kHome;
    case SDLK_END:
      return key::kEnd;
    case SDLK_PAGEUP:
      return key::kPageUp;
    case SDLK_PAGEDOWN:
      return key::kPageDown;
    default:
      return key::kNone;
  }
}

// Without NumLock the PC keypad sends the arrow codes.
int keypad_arrow(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return key::kUp;
    case SDLK_KP_2:
      return key::kDown;
    case SDLK_KP_4:
      return key::kLeft;
    case SDLK_KP_6:
      return key::kRight;
    default:
      return key::kNone;
  }
}

// Chords: keys held with left Alt, Ctrl or the system key. On the PC they
// give extended codes that no key table lists, so they are dropped with
// their text and no chord reaches a letter's command. The chords that do
// mean something get their own codes here. (Ctrl+C in the terminal is the
// interrupt, which never comes through here.)
constexpr Uint16 kChordMods = KMOD_LALT | KMOD_CTRL | KMOD_GUI;

int chord_code(SDL_Keycode sym, Uint16 mod) {
  const bool left_alt_only = (mod & KMOD_LALT) && !(mod & (KMOD_CTRL | KMOD_GUI));
  if (sym == SDLK_l && left_alt_only) return key::kAltL;
  // Undo and redo, by the letter the layout puts on the key.
  const bool ctrl_only = (mod & KMOD_CTRL) && !(mod & (KMOD_ALT | KMOD_GUI));
  if (ctrl_only && sym == SDLK_z) return (mod & KMOD_SHIFT) ? key::kCtrlShiftZ : key::kCtrlZ;
  if (ctrl_only && sym == SDLK_y) return key::kCtrlY;
  // Copy, the PC's way: Ctrl+C is the interrupt.
  if (ctrl_only && !(mod & KMOD_SHIFT) && sym == SDLK_INSERT) return key::kCtrlInsert;
  return key::kNone;
}

// The key's own character, as a key without modifiers types it.
bool is_plain_text(const char* text, SDL_Keycode sym) {
  if (text[0] == '\0' || text[1] != '\0') return false;
  const SDL_Keycode typed = static_cast<unsigned char>(text[0]);
  return typed == sym || (typed >= 'A' && typed <= 'Z' && typed - 'A' + 'a' == sym);
}

}  // namespace

void Keyboard::handle(const SDL_Event& event, Look look) {
  look_ = look;
  switch (event.type) {
    case SDL_KEYDOWN:
      commit_keypad_arrow();
      on_key_down(event.key);
      break;
    case SDL_KEYUP:
      commit_keypad_arrow();
      text_after_key_ = TextAfterKey::kTake;
      break;
    case SDL_TEXTINPUT:
      on_text(event.text.text);
      break;
    default:
      break;
  }
}

void Keyboard::on_key_down(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  key_sym_ = sym;
  text_after_key_ = TextAfterKey::kTake;
  if (mod & kChordMods) {
    text_after_key_ = TextAfterKey::kDrop;
    const int code = chord_code(sym, mod);
    if (code != key::kNone) {
      push(code, look_);
      return;
    }
  } else if (mod & KMOD_RALT) {
    text_after_key_ = TextAfterKey::kDropIfPlain;
  }
  const int arrow = keypad_arrow(sym);
  if (arrow != key::kNone) {
    keypad_arrow_ = arrow;
    keypad_arrow_look_ = look_;
    return;
  }
  const int code = key_code(sym, mod);
  if (code != key::kNone) push(code, look_);
}

void Keyboard::on_text(const char* text) {
  const TextAfterKey after = text_after_key_;
  text_after_key_ = TextAfterKey::kTake;
  // The keypad key typed a digit (NumLock is on): the digit is the key.
  keypad_arrow_ = key::kNone;
  if (after == TextAfterKey::kDrop) return;
  if (after == TextAfterKey::kDropIfPlain && is_plain_text(text, key_sym_)) return;
  // The editor knows printable ASCII only; other characters are skipped.
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c < 127) push(c, look_);
  }
}

void Keyboard::commit_keypad_arrow() {
  if (keypad_arrow_ == key::kNone) return;
  push(keypad_arrow_, keypad_arrow_look_);
  keypad_arrow_ = key::kNone;
}

void Keyboard::push(int code, Look look) {
  keys_.push_back(Key{code, look});
}

int Keyboard::pop(Look up_to_look) {
  // Text comes in the same batch of events as its key, so an arrow still
  // waiting when the editor reads had none.
  commit_keypad_arrow();
  if (keys_.empty() || keys_.front().look > up_to_look) return key::kNone;
  const int code = keys_.front().code;
  keys_.pop_front();
  return code;
}

void Keyboard::clear() {
  keys_.clear();
  text_after_key_ = TextAfterKey::kTake;
  keypad_arrow_ = key::kNone;
}

}  // namespace mox::sdl
