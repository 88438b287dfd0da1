#include "platform/sdl/keyboard.h"

#include "platform/keys.h"

namespace mox::sdl {

namespace {

// Keys that give no text input, with their codes; the scan codes of the
// extended keys are the PC keyboard's.
int key_code(SDL_Keycode sym) {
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
    default:
      return key::kNone;
  }
}

}  // namespace

void Keyboard::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      drop_alt_l_text_ = false;
      on_key_down(event.key);
      break;
    case SDL_KEYUP:
      drop_alt_l_text_ = false;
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
  // Only left Alt: right Alt is AltGr on many layouts and types characters.
  if (sym == SDLK_l && (mod & KMOD_LALT) && !(mod & (KMOD_CTRL | KMOD_GUI))) {
    push(key::kAltL);
    drop_alt_l_text_ = true;
    return;
  }
  int code = key_code(sym);
  if (code != key::kNone) push(code);
}

void Keyboard::on_text(const char* text) {
  bool drop = drop_alt_l_text_;
  drop_alt_l_text_ = false;
  if (drop && (text[0] == 'l' || text[0] == 'L') && text[1] == '\0') return;
  // The editor knows printable ASCII only; other characters are skipped.
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c < 127) push(c);
  }
}

void Keyboard::push(int key) {
  if (count_ == kCapacity) return;
  keys_[(first_ + count_) % kCapacity] = key;
  ++count_;
}

int Keyboard::pop() {
  if (count_ == 0) return key::kNone;
  int key = keys_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return key;
}

void Keyboard::clear() {
  first_ = 0;
  count_ = 0;
  drop_alt_l_text_ = false;
}

}  // namespace mox::sdl
