#pragma once

// The seam between the browser edition and its page. The page's side of the
// calls below is platform/web/page.js, which passes them on to web/mox.js;
// the answers are numbers, named here and in web/codes.js (MoxAnswers),
// which tests/page_answers_test.py keeps alike.

extern "C" {

// What a wait answers.
enum MoxWaitAnswer { kMoxTimedOut = 0, kMoxInputCame = 1 };

// What a commit to the browser's storage answers.
enum MoxCommitAnswer {
  kMoxCommitted = 0,
  kMoxStorageFull = 1,
  kMoxTakenOver = 2,
  kMoxStorageFailed = 3,
};

// ---- What the C++ side asks of the page. Each call returns at once unless
// it says so. ----

// Waits until input reaches the page or `timeout_ms` has passed (a negative
// bound: until input). The program's stack is set aside meanwhile and the
// browser runs its event loop. Returns a MoxWaitAnswer.
int mox_page_wait(int timeout_ms);

// The window is shown (1) or taken away (0): the page swaps the canvas and
// the text screen.
void mox_page_graphics(int on);

// Copies the rectangles (SDL_Rect: x, y, w, h) of the window's pixels
// (red, green, blue and a spare byte each, rows `pitch` bytes apart) to the
// canvas.
struct SDL_Rect;
void mox_page_present(const void* pixels, int pitch, int width, int height,
                      const struct SDL_Rect* rects, int count);

// The text screen: clear, a text with (1) or without (0) a line end, and a
// return to column one.
void mox_page_text_clear(void);
void mox_page_text(const char* text, int line_end);
void mox_page_text_column_one(void);

// Stores the changes in the directory `path` in the browser's storage and
// waits until they are kept. Returns a MoxCommitAnswer.
int mox_page_commit(const char* path);
// The same within `delay_ms`, without waiting.
void mox_page_commit_later(const char* path, int delay_ms);

// ---- What the page calls in the program (platform/web/event_wait.cpp),
// as Module._mox_web_quit and Module._mox_web_text. Exported by their
// definitions (EMSCRIPTEN_KEEPALIVE), not by the link line. ----

// Ends the editor in order (another tab takes the directory over), as the
// window's close button does.
void mox_web_quit(void);

// A character typed on the keypad. SDL's browser driver takes the keypad's
// keys for navigation keys and keeps their text from the page, so the page
// passes it on, after the key's own event.
void mox_web_text(int character);
}
