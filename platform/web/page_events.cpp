// What the page hands the editor besides SDL's own events.
#include <SDL.h>
#include <emscripten.h>

extern "C" {

// The page asks the editor to end in order (another tab takes the directory
// over): as the window's close button does.
EMSCRIPTEN_KEEPALIVE void mox_web_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

// A character typed on the keypad. SDL's browser driver takes the keypad's
// keys for navigation keys and keeps their text from the page, so the page
// passes it on, after the key's own event.
EMSCRIPTEN_KEEPALIVE void mox_web_text(int character) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.text[0] = static_cast<char>(character);
  event.text.text[1] = '\0';
  SDL_PushEvent(&event);
}
}
