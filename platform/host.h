#pragma once

// What a host provides: the desktop (platform/desktop/) or the browser
// (platform/web/). Each declaration here is defined once in each of the two
// folders, in a file of the same name; CMake builds one folder's list. The
// file services call the storage steps and the later writer; the SDL
// backend (platform/sdl/) calls the rest. Sound is SDL's own audio on both
// hosts (platform/sdl/beeper.h): the page only wakes the browser's audio
// with the first input.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/replace_file.h"

struct SDL_Window;
struct SDL_Rect;

namespace mox {

// ---- Waiting for input or the next due time (event_wait.cpp). ----
//
// The desktop watches the X connection itself: SDL_WaitEventTimeout pumps
// SDL's whole event machinery twice per wake, which on X11 costs more than
// the rest of an idle editor together, so SDL looks only when something
// arrived (and now and then, for what SDL raises on its own, such as a quit
// after Ctrl+C). The browser sets the program's stack aside and lets the
// page's event loop run until input reaches the page.
class EventWait {
 public:
  EventWait();
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Learns how to wait for `window`'s events; any window system.
  void attach(SDL_Window* window);
  void detach();

  // Returns within `timeout_ms` (a negative bound: when something arrives,
  // or a signal such as Ctrl+C); true when SDL may have events to hand out,
  // to be taken with SDL_PollEvent.
  bool wait(int timeout_ms, uint64_t now_ns);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ---- The text screen (text_screen.cpp). ----
//
// On the desktop it is the standard output the program was started from.
// On a terminal it behaves like one: clear, lines, return to column one.
// Into a file or a pipe every text ends up on a line of its own and nothing
// is erased, so a log keeps each message readable and searchable: a return
// to column one starts a new line instead (unless the cursor already is at
// the start of one), and clearing writes nothing. Texts are held and sent
// together: a clear and a whole line go out at once, the short texts of a
// long run (one per catalogue record) when a good many have gathered or a
// moment has passed since the last sending, so a terminal still follows the
// run without a system call for each. Unbuffered, every text goes out at
// once (for the benchmarks' side-by-side figures).
//
// In the browser it is a panel of the page, which keeps its own rows and
// columns and shows every text at once.
class TextScreen {
 public:
  explicit TextScreen(std::FILE* out, bool unbuffered = false);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  void clear();
  void write_line(const std::string& text);
  void write(const std::string& text);
  void column_one();
  // Sends what is held, as before the window opens.
  void flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ---- The display and present (display.cpp). ----

// Whether a display is there to put a window on, and with it a pointer:
// what the mouse check answers. A desktop session names its display in the
// environment; the page always has a pointer over its canvas.
bool display_reachable();

// Shows the rectangles `rects` of the window's surface, or the whole
// surface. The browser sends only these to the canvas: SDL's own browser
// framebuffer copies the whole window at every update, which while colours
// cycle kept the page busy a good part of a core.
void present_rects(SDL_Window* window, const SDL_Rect* rects, int count);
void present_whole(SDL_Window* window);

// ---- Storage commit (storage_commit.cpp). ----

// Called after every completed change to a file of `dir` (a write, a
// rename, a removal): where the storage keeps such changes only after a step
// of its own (the browser's), that step is taken here, and a failure (the
// storage is full) throws FileError as a failed write of `name`. A local
// file system keeps them as they are made.
void commit_to_storage(const std::filesystem::path& dir, const std::string& name);

// The same for a change that may reach the storage later: the step is
// taken within `delay`, without waiting for it, and a failure then is left
// to the next completed write to report.
void commit_to_storage_soon(const std::filesystem::path& dir, std::chrono::milliseconds delay);

// ---- The later writer (later_writer.cpp). ----
//
// Writes one file whole a little later, so that the loop that hands it the
// bytes never waits for the disk. What is handed over while a write is
// pending replaces it: only the newest bytes are written, once the delay
// from the first pending hand-over has passed. No bytes remove the file
// instead. The desktop writes on a thread of its own, which sleeps without
// a time bound while nothing is pending and starts at the first hand-over.
// The browser's working directory lives in the page's memory, where a
// whole write takes microseconds, and the browser gives no threads without
// special headers from the web host: each hand-over is written at once and
// the storage step taken after the delay.
class LaterWriter {
 public:
  LaterWriter();
  ~LaterWriter();
  LaterWriter(const LaterWriter&) = delete;
  LaterWriter& operator=(const LaterWriter&) = delete;

  // The file: written whole into the first of the places that takes it
  // (replace_file_at_first), or removed from all of them when `bytes` is
  // nullopt.
  void hand_over(std::vector<FilePlace> places, std::optional<std::vector<uint8_t>> bytes,
                 std::chrono::milliseconds delay);

  // Drops what is pending and waits for a write under way, so that the
  // caller can write the file itself.
  void cancel();

  // Waits until nothing is pending (for tests and benchmarks).
  void wait_until_written();

  // How many writes and removals have been done (for tests and benchmarks).
  uint64_t writes_done() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mox
