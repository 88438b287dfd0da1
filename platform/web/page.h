#pragma once

// The page's side of the browser edition (platform/web/page.js): what the
// C++ side asks of the page. Each call returns at once unless it says so.

extern "C" {

// Waits until input reaches the page or `timeout_ms` has passed (a negative
// bound: until input). The program's stack is set aside meanwhile and the
// browser runs its event loop. Returns 1 when input came.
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
// waits until they are kept. Returns one of the answers below.
int mox_page_commit(const char* path);
// The same within `delay_ms`, without waiting.
void mox_page_commit_later(const char* path, int delay_ms);
enum { kMoxCommitted = 0, kMoxStorageFull = 1, kMoxTakenOver = 2, kMoxStorageFailed = 3 };
}
