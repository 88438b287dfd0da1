// The window backend's logic, fed with made-up SDL events and clock
// readings: no window or display is needed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/keyboard.h"
#include "platform/sdl/mouse.h"
#include "platform/sdl/pass_pacer.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/window.h"

namespace mox::sdl {
namespace {

// One millisecond on the pacer's clock. At a rate of 1000 the tests expect ten passes for ten of
// these, so clock readings are nanoseconds and rates are passes per second.
constexpr uint64_t kMs = 1'000'000;

TEST(SixToEight, StretchesEverySixBitValueAndReversesExactly) {
  for (int v = 0; v < 64; ++v) {
    const int eight = six_to_eight(static_cast<uint8_t>(v));
    // The plain reference: the value scaled to 0..255, within one step.
    EXPECT_NEAR(eight, v * 255.0 / 63.0, 1.0) << v;
    // The value must survive in the top six bits. For 32 the scaled reference is 129.52, so 129
    // and 130 pass both checks, while 128 and 131 keep the right top bits but miss the tolerance.
    EXPECT_EQ(eight >> 2, v);
    // Only the low six bits reach the display.
    EXPECT_EQ(six_to_eight(static_cast<uint8_t>(v | 0xC0)), eight);
  }
  // The ends are checked exactly because the loop's tolerance would let 63 come out as 254, a
  // white that is not quite full.
  EXPECT_EQ(six_to_eight(0), 0);
  EXPECT_EQ(six_to_eight(63), 255);
}

TEST(Layout, LargestWholeScaleCentred) {
  struct Case {
    int w, h;
    Layout want;
  };
  // The scale is the smaller of the two whole quotients and what is left over is halved. For 1920
  // by 1080 the width allows 3 but the height only 2, leaving (1920 - 1280) / 2 = 320 and (1080 -
  // 960) / 2 = 60. A window smaller than the screen keeps scale 1, and its offsets stay at zero
  // instead of going negative.
  const Case cases[] = {
      {640, 480, {1, 0, 0}},      {1000, 700, {1, 180, 110}}, {1280, 1000, {2, 0, 20}},
      {1920, 1080, {2, 320, 60}}, {1920, 1440, {3, 0, 0}},    {600, 400, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Layout::fit(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST(Layout, MapsWindowPointsToScreenPixelsAndBack) {
  // Scale 3 with the picture starting at window point 10, 20, so window columns 10 to 12 all
  // belong to screen column 0.
  const Layout l{3, 10, 20};
  EXPECT_EQ(l.screen_x(10), 0);
  EXPECT_EQ(l.screen_x(12), 0);
  EXPECT_EQ(l.screen_x(13), 1);
  // The letterbox lies off the screen, on both sides.
  EXPECT_EQ(l.screen_x(9), -1);
  // The division has to round down. Plain C++ division turns -1 / 3 into 0, which would count a
  // letterbox point as the first row of the screen.
  EXPECT_EQ(l.screen_y(19), -1);
  // The result is not clamped: 640 is one past the last column, so a caller can tell that the
  // point is off the screen.
  EXPECT_EQ(l.screen_x(10 + 640 * 3), 640);
  // The remainder keeps the row below 480, so 639 is tried as row 159.
  for (int x : {0, 1, 199, 639}) {
    EXPECT_EQ(l.screen_x(l.window_x(x)), x);
    EXPECT_EQ(l.screen_y(l.window_y(x % 480)), x % 480);
  }
}

// Two frames that start out equal. Members are initialised in the order they are declared, so
// `before` has to come first for `after` to copy it.
struct Frames {
  std::vector<uint8_t> before = std::vector<uint8_t>(Screen::kWidth * Screen::kHeight, 0);
  std::vector<uint8_t> after = before;
  // Changes the later frame alone, so each call adds one difference. The position is not checked
  // and must lie on the screen.
  void set(int x, int y, uint8_t v) { after[y * Screen::kWidth + x] = v; }
};

TEST(FindDamage, BoundsEveryChangedPixel) {
  Frames f;
  EXPECT_TRUE(find_damage(f.before.data(), f.after.data()).empty());
  f.set(5, 7, 1);
  // Both corners of a rectangle belong to it, so a single pixel has equal corners and is not
  // empty.
  EXPECT_EQ(find_damage(f.before.data(), f.after.data()), (Rect{5, 7, 5, 7}));
  f.set(639, 479, 2);
  f.set(0, 100, 3);
  // The three changes add up to one box: the left edge comes from the pixel at 0, 100, the top
  // from the one at 5, 7, and the right and bottom from the last pixel of the screen.
  EXPECT_EQ(find_damage(f.before.data(), f.after.data()), (Rect{0, 7, 639, 479}));
}

// A window buffer of 32-bit pixels, filled with a marker colour.
struct Buffer {
  int w, h;
  std::vector<uint32_t> px;
  Buffer(int width, int height) : w(width), h(height), px(width * height, 0xDEADBEEF) {}
  // The view points into `px` and owns nothing, so the buffer must outlive it. Rows follow each
  // other without padding, which makes the row length exactly four bytes per pixel.
  PixelBuffer view() { return {reinterpret_cast<uint8_t*>(px.data()), w * 4, w, h, 4}; }
  uint32_t at(int x, int y) const { return px[y * w + x]; }
};

ColourTable test_colours() {
  ColourTable t{};
  // Index i fills the three low bytes under a full top byte, so 7 becomes 0xFF070707. No two
  // indexes share a colour, and none can equal the buffer's marker, whose top byte differs.
  for (int i = 0; i < 256; ++i) t[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
  return t;
}

TEST(DrawScaled, EachScreenPixelBecomesAScaleByScaleBlock) {
  Frames f;
  f.set(0, 0, 7);
  f.set(639, 479, 9);
  const ColourTable colours = test_colours();
  const Layout l{2, 3, 1};
  // The scaled picture is 1280 by 960, which leaves a margin of three pixels at the left and right
  // and one at the top and bottom.
  Buffer b(640 * 2 + 6, 480 * 2 + 2);
  draw_scaled(f.after.data(), colours, {0, 0, 639, 479}, l, b.view());
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(b.at(3 + dx, 1 + dy), colours[7]);
      // The last screen pixel starts at 639 * 2 = 1278 and 479 * 2 = 958 within the picture.
      EXPECT_EQ(b.at(3 + 1278 + dx, 1 + 958 + dy), colours[9]);
    }
  }
  // Column 5 is the first one after the two-pixel block that starts at column 3, so it must
  // already show the neighbour's colour.
  EXPECT_EQ(b.at(5, 1), colours[0]);
  // The letterbox is not the screen's.
  EXPECT_EQ(b.at(2, 1), 0xDEADBEEFu);
  EXPECT_EQ(b.at(3, 0), 0xDEADBEEFu);
  EXPECT_EQ(b.at(3 + 1280, 1), 0xDEADBEEFu);
}

TEST(DrawScaled, OnlyTheDamagedAreaIsWritten) {
  Frames f;
  Buffer b(640, 480);
  // The damage is two pixels wide and one row high, as the right and bottom edges are included.
  // The frame is all index 0, whose opaque black still differs from the marker, so a written pixel
  // can be told from an untouched one.
  draw_scaled(f.after.data(), test_colours(), {10, 20, 11, 20}, Layout{}, b.view());
  EXPECT_EQ(b.at(10, 20), 0xFF000000u);
  EXPECT_EQ(b.at(11, 20), 0xFF000000u);
  EXPECT_EQ(b.at(12, 20), 0xDEADBEEFu);
  EXPECT_EQ(b.at(10, 21), 0xDEADBEEFu);
}

TEST(DrawScaled, AWindowSmallerThanTheScreenIsNotOverrun) {
  Frames f;
  f.set(599, 399, 5);
  Buffer b(600, 400);
  // The damage covers the full screen while the buffer holds 600 by 400, so drawing has to stop at
  // the buffer's own size. Without that, column 600 would land at the start of the next row, and
  // rows from 400 on would lie outside the memory. The last pixel that fits must still be drawn.
  draw_scaled(f.after.data(), test_colours(), {0, 0, 639, 479}, Layout::fit(600, 400), b.view());
  EXPECT_EQ(b.at(599, 399), test_colours()[5]);
}

TEST(PassPacer, OwesWhatTheTimePaysFor) {
  PassPacer p(1000);
  // Before any clock reading nothing is owed.
  EXPECT_FALSE(p.take());
  p.pay(100 * kMs);
  // The first read never waits.
  EXPECT_TRUE(p.take());
  // The first reading only starts the clock and grants one pass. Its 100 ms are not counted as
  // time to catch up on.
  EXPECT_FALSE(p.take());
  p.pay(110 * kMs);
  int passes = 0;
  while (p.take()) ++passes;
  EXPECT_EQ(passes, 10);
  // Successful takes are counted, the first one and the ten after it. The takes that were refused
  // leave the count alone.
  EXPECT_EQ(p.passes_taken(), 11u);
}

TEST(PassPacer, KeepsPartsOfAPassForLater) {
  PassPacer p(150);  // one pass every 6.67 ms
  p.pay(0);
  ASSERT_TRUE(p.take());
  int passes = 0;
  // Each millisecond pays for 0.15 of a pass. Rounding down at every payment would never give one,
  // so the remainder has to be carried over; 100 ms at 150 a second then make exactly 15.
  for (uint64_t t = 1; t <= 100; ++t) {
    p.pay(t * kMs);
    while (p.take()) ++passes;
  }
  EXPECT_EQ(passes, 15);
}

TEST(PassPacer, AStallCausesNoBurst) {
  struct Case {
    int rate;
    int cap;
  };
  // The cap is the passes of 50 ms, but at least one: 50 at a rate of 1000 and 5000 at 100000. At
  // a rate of 10 it would be half a pass, so one is allowed, or so slow a pace could never move
  // on.
  for (Case c : {Case{1000, 50}, Case{10, 1}, Case{100000, 5000}}) {
    PassPacer p(c.rate);
    p.pay(0);
    ASSERT_TRUE(p.take());
    p.pay(3'600'000 * kMs);  // an hour
    int passes = 0;
    while (p.take()) ++passes;
    EXPECT_EQ(passes, c.cap) << c.rate;
    // And the pace goes on from there, not from before the stall.
    p.pay(3'600'000 * kMs + 1000 * kMs / c.rate);
    // The payment before this is exactly one pass long, 1 ms at a rate of 1000 and 100 ms at 10,
    // so a single new interval is enough.
    EXPECT_TRUE(p.take()) << c.rate;
  }
}

TEST(PassPacer, AClockThatStandsStillOwesNothing) {
  PassPacer p(1000);
  p.pay(50 * kMs);
  ASSERT_TRUE(p.take());
  p.pay(50 * kMs);
  // The clock steps back here. Readings are unsigned, so a plain 40 - 50 would wrap to an enormous
  // span and pay for a burst.
  p.pay(40 * kMs);
  EXPECT_FALSE(p.take());
}

SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event key_up(SDL_Keycode sym) {
  // The release carries no modifiers, even in the cases where it ends an Alt chord.
  SDL_Event e = key_down(sym);
  e.type = SDL_KEYUP;
  return e;
}

SDL_Event text(const char* t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event, so it is copied, cut to fit if need be,
  // and terminated.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
  return e;
}

std::vector<int> keys_from(const std::vector<SDL_Event>& events) {
  // A new keyboard for each call, so a chord left waiting for its text cannot affect the next
  // case.
  Keyboard k;
  // All events go in before the first key is taken out, so the keyboard has to queue them in
  // order.
  for (const SDL_Event& e : events) k.handle(e);
  std::vector<int> keys;
  for (int c = k.pop(); c != key::kNone; c = k.pop()) keys.push_back(c);
  return keys;
}

// Pressing a printable key brings both a key event and a text event. The character is taken from
// the text, which already reflects Shift and the layout, and keys without text are taken from the
// key event; counting both would type letters twice. Keypad 8 shows the split: with NumLock its
// text gives the digit, without NumLock its key event gives an arrow.
TEST(Keyboard, EachKeyArrivesOnce) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<int> want;
  };
  // Right Alt is judged by the text that follows: l giving "@" is a typed character, while c
  // giving a plain "c" is a chord and is dropped. A left Alt chord drops its own text, but that
  // must not linger: if no text came, the next plain l still has to arrive.
  const Case cases[] = {
      {"letter", {key_down(SDLK_a), text("a"), key_up(SDLK_a)}, {'a'}},
      {"shifted sign from its text", {key_down(SDLK_COMMA, KMOD_LSHIFT), text("<")}, {'<'}},
      {"keypad sign", {key_down(SDLK_KP_MULTIPLY), text("*")}, {'*'}},
      {"Enter", {key_down(SDLK_RETURN)}, {key::kEnter}},
      {"keypad Enter", {key_down(SDLK_KP_ENTER)}, {key::kEnter}},
      {"Esc", {key_down(SDLK_ESCAPE)}, {key::kEsc}},
      {"Backspace", {key_down(SDLK_BACKSPACE)}, {key::kBackspace}},
      {"arrows",
       {key_down(SDLK_UP), key_down(SDLK_DOWN), key_down(SDLK_LEFT), key_down(SDLK_RIGHT)},
       {key::extended(72), key::extended(80), key::extended(75), key::extended(77)}},
      {"F1 to F6",
       {key_down(SDLK_F1), key_down(SDLK_F2), key_down(SDLK_F3), key_down(SDLK_F4),
        key_down(SDLK_F5), key_down(SDLK_F6)},
       {key::extended(59), key::extended(60), key::extended(61), key::extended(62),
        key::extended(63), key::extended(64)}},
      {"F7 and Tab mean nothing", {key_down(SDLK_F7), key_down(SDLK_TAB)}, {}},
      {"Shift+F1 to Shift+F6",
       {key_down(SDLK_F1, KMOD_LSHIFT), key_down(SDLK_F2, KMOD_RSHIFT),
        key_down(SDLK_F3, KMOD_LSHIFT), key_down(SDLK_F4, KMOD_LSHIFT),
        key_down(SDLK_F5, KMOD_LSHIFT), key_down(SDLK_F6, KMOD_LSHIFT)},
       {key::extended(84), key::extended(85), key::extended(86), key::extended(87),
        key::extended(88), key::extended(89)}},
      {"Shift+F7 means nothing", {key_down(SDLK_F7, KMOD_LSHIFT)}, {}},
      {"Home, End, PgUp, PgDn",
       {key_down(SDLK_HOME), key_down(SDLK_END), key_down(SDLK_PAGEUP), key_down(SDLK_PAGEDOWN)},
       {key::kHome, key::kEnd, key::kPageUp, key::kPageDown}},
      {"copy and paste, the PC's way",
       {key_down(SDLK_INSERT, KMOD_LCTRL), key_down(SDLK_INSERT, KMOD_RSHIFT)},
       {key::kCtrlInsert, key::kShiftInsert}},
      {"Insert alone means nothing", {key_down(SDLK_INSERT)}, {}},
      {"key repeat", {key_down(SDLK_UP), key_down(SDLK_UP, KMOD_NONE, 1)}, {key::kUp, key::kUp}},
      {"left Alt+L, its text dropped",
       {key_down(SDLK_l, KMOD_LALT), text("l"), key_up(SDLK_l)},
       {key::kAltL}},
      {"a plain l after Alt+L",
       {key_down(SDLK_l, KMOD_LALT), text("l"), key_up(SDLK_l), key_down(SDLK_l), text("l")},
       {key::kAltL, 'l'}},
      {"Alt+L without text drops no later l",
       {key_down(SDLK_l, KMOD_LALT), key_up(SDLK_l), key_down(SDLK_l), text("l")},
       {key::kAltL, 'l'}},
      {"right Alt (AltGr) types", {key_down(SDLK_l, KMOD_RALT), text("@")}, {'@'}},
      {"Shift is no chord", {key_down(SDLK_c, KMOD_LSHIFT), text("C")}, {'C'}},
      {"left Alt chords are no letters",
       {key_down(SDLK_c, KMOD_LALT), text("c"), key_down(SDLK_m, KMOD_LALT), text("m"),
        key_down(SDLK_r, KMOD_LALT), text("r"), key_down(SDLK_f, KMOD_LALT), text("f"),
        key_down(SDLK_s, KMOD_LALT | KMOD_LSHIFT), text("S")},
       {}},
      {"Ctrl and system key chords are no characters",
       {key_down(SDLK_8, KMOD_LCTRL), text("8"), key_down(SDLK_c, KMOD_LGUI), text("c"),
        key_down(SDLK_c, KMOD_RCTRL)},
       {}},
      {"undo and redo",
       {key_down(SDLK_z, KMOD_LCTRL), key_down(SDLK_y, KMOD_RCTRL),
        key_down(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), text("Z")},
       {key::kCtrlZ, key::kCtrlY, key::kCtrlShiftZ}},
      {"Ctrl+Alt+Z is no undo", {key_down(SDLK_z, KMOD_LCTRL | KMOD_LALT)}, {}},
      {"Ctrl+Alt+L is no Alt+L", {key_down(SDLK_l, KMOD_LALT | KMOD_LCTRL), text("l")}, {}},
      {"right Alt held as Alt", {key_down(SDLK_c, KMOD_RALT), text("c")}, {}},
      {"a chord drops only its own text",
       {key_down(SDLK_m, KMOD_LALT), key_up(SDLK_m), key_down(SDLK_m), text("m")},
       {'m'}},
      {"keypad arrows without NumLock",
       {key_down(SDLK_KP_8), key_up(SDLK_KP_8), key_down(SDLK_KP_2), key_down(SDLK_KP_4),
        key_down(SDLK_KP_6)},
       {key::kUp, key::kDown, key::kLeft, key::kRight}},
      {"keypad digits with NumLock",
       {key_down(SDLK_KP_8, KMOD_NUM), text("8"), key_up(SDLK_KP_8), key_down(SDLK_KP_2, KMOD_NUM),
        text("2")},
       {'8', '2'}},
      {"other keypad keys without NumLock mean nothing",
       {key_down(SDLK_KP_5), key_down(SDLK_KP_7)},
       {}},
      {"non-ASCII text skipped", {text("\xc3\xa9"), text("x")}, {'x'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys_from(c.events), c.want) << c.what;
  }
}

TEST(Keyboard, NoKeyIsDroppedHoweverManyWait) {
  std::vector<SDL_Event> events;
  // The letters alternate so that a lost, doubled or swapped key shows up at its position.
  for (int i = 0; i < 5000; ++i) events.push_back(text(i % 2 == 0 ? "a" : "b"));
  events.push_back(key_down(SDLK_ESCAPE));
  std::vector<int> keys = keys_from(events);
  // This has to stop the test on failure, as the loop below indexes the keys up to 4999.
  ASSERT_EQ(keys.size(), 5001u);
  for (size_t i = 0; i < 5000; ++i) ASSERT_EQ(keys[i], i % 2 == 0 ? 'a' : 'b') << i;
  EXPECT_EQ(keys.back(), key::kEsc);
}

SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A window that is not open: scale 1, no offset, warps do nothing.
struct MouseFixture : ::testing::Test {
  // Declared before the mouse, which is constructed from it.
  Window window;
  Mouse mouse{window};
  MouseFixture() {
    mouse.set_present(true);
    mouse.enable();
  }
};

TEST_F(MouseFixture, FollowsTheSystemPointerWithinTheRange) {
  // Before any event the pointer stands at the centre of the screen, 639 / 2 and 479 / 2 rounded
  // down.
  EXPECT_EQ(mouse.status(), (MouseState{319, 239, 0}));
  mouse.handle(motion(100, 50));
  EXPECT_EQ(mouse.status(), (MouseState{100, 50, 0}));
  // The corners are given in reverse and must work as 0 to 398 all the same. Setting a range also
  // moves the pointer to its middle, 199.
  mouse.set_range(398, 398, 0, 0);
  EXPECT_EQ(mouse.status(), (MouseState{199, 199, 0}));
  mouse.handle(motion(420, 10));
  EXPECT_EQ(mouse.status(), (MouseState{398, 10, 0}));
  mouse.handle(motion(-5, 700));
  EXPECT_EQ(mouse.status(), (MouseState{0, 398, 0}));
  // The editor's own moves are held to the range just as the hand's are.
  mouse.move_to(500, 5);
  EXPECT_EQ(mouse.status(), (MouseState{398, 5, 0}));
}

TEST_F(MouseFixture, ButtonsAreBits) {
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  // The way to the press first, then the press.
  EXPECT_EQ(mouse.status(), (MouseState{10, 20, 0}));
  EXPECT_EQ(mouse.status(), (MouseState{10, 20, 1}));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
  // Left counts 1, right 2 and middle 4. Two presses wait at the same spot, and each read hands
  // out one of them, so the sum goes to 3 and then to 7.
  EXPECT_EQ(mouse.status().buttons, 3);
  EXPECT_EQ(mouse.status().buttons, 7);
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 20));
  // The release was made one pixel further on, so the move is reported with the buttons still held
  // and the next read takes off the left one, 7 - 1 = 6.
  EXPECT_EQ(mouse.status(), (MouseState{11, 20, 7}));
  EXPECT_EQ(mouse.status(), (MouseState{11, 20, 6}));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  mouse.handle(lost);
  // Losing the focus lets go of all buttons at once, since their releases may never reach this
  // window.
  EXPECT_EQ(mouse.status().buttons, 0);
}

// Reads the mouse `reads` times, as the editor's passes do, and keeps every
// report.
void read_passes(Mouse& mouse, int reads, std::vector<MouseState>& reports) {
  for (int i = 0; i < reads; ++i) reports.push_back(mouse.status());
}

TEST_F(MouseFixture, AFastStrokeIsHandedOutAlongTheHandsPath) {
  // Jumps of 30 pixels every 16 ms, while the editor reads 16 times.
  std::vector<MouseState> reports;
  mouse.handle(motion(5, 195));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 195));
  read_passes(mouse, 16, reports);
  // Thirteen jumps from column 35 to 395. The row rises by one each time, 195 + 395 / 30 = 208 at
  // the end, which is where the button is let go. A jump of 30 needs three reads, so 16 are ample
  // to catch up.
  for (int x = 35; x <= 395; x += 30) {
    mouse.handle(motion(x, 195 + x / 30));
    read_passes(mouse, 16, reports);
  }
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 395, 208));
  read_passes(mouse, 16, reports);
  // Never more than the drag limit's step between two reads with the button
  // held, so the editor never pulls the mouse back; every column is crossed.
  std::vector<bool> column(40, false);
  for (size_t i = 1; i < reports.size(); ++i) {
    const MouseState& a = reports[i - 1];
    const MouseState& b = reports[i];
    // Steps count only between two reads that both have the button held; the way to the press may
    // be a jump.
    if (a.buttons != 1 || b.buttons != 1) continue;
    EXPECT_LE(std::abs(b.x - a.x), 10) << i;
    EXPECT_LE(std::abs(b.y - a.y), 10) << i;
    // A cell is ten pixels wide, so 395 falls in column 39, the last.
    column[b.x / 10] = true;
  }
  for (int c = 0; c < 40; ++c) EXPECT_TRUE(column[c]) << "column " << c + 1;
  // The release comes where the hand let go, after the whole stroke.
  EXPECT_EQ(reports.back(), (MouseState{395, 208, 0}));
  EXPECT_FALSE(mouse.catching_up());
}

TEST_F(MouseFixture, NoButtonChangeIsLostHoweverFarTheEditorFallsBehind) {
  // 300 picks on the strip, each followed by a click on a cell of the grid,
  // all come before the editor reads once: each press is reported where it
  // was made, and the button is held nowhere else.
  std::vector<std::pair<int, int>> presses;
  for (int i = 0; i < 300; ++i) {
    // The strip and the grid lie far apart, and no two presses in a row share a position. That
    // lets the loop below recognise each new press by its place.
    const std::pair<int, int> strip{5 * (i % 128) + 2, 465};
    const std::pair<int, int> cell{10 * (i % 40) + 5, 10 * (i / 40) + 5};
    for (const auto& [x, y] : {strip, cell}) {
      mouse.handle(motion(x, y));
      mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
      mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
      presses.emplace_back(x, y);
    }
  }
  std::vector<std::pair<int, int>> held;
  int releases = 0;
  MouseState last = mouse.status();
  // The limit turns a queue that never empties into a failed comparison instead of an endless
  // loop.
  for (int reads = 0; mouse.catching_up() && reads < 100000; ++reads) {
    const MouseState m = mouse.status();
    // A press counts when the button goes down or when it is held at a new place. If a way were
    // travelled with the button still down, extra entries would appear and the lists would differ.
    if (m.buttons == 1 && (last.buttons != 1 || m.x != last.x || m.y != last.y)) {
      held.emplace_back(m.x, m.y);
    }
    if (m.buttons == 0 && last.buttons == 1) ++releases;
    last = m;
  }
  EXPECT_EQ(held, presses);
  EXPECT_EQ(releases, 600);
}

TEST_F(MouseFixture, ASlowStrokeIsReportedAsItComes) {
  mouse.handle(motion(100, 100));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  mouse.status();
  mouse.status();
  for (int i = 1; i <= 20; ++i) {
    // No step exceeds the ten pixels a read may cover: 7 across, and at most 10 down or up as the
    // row goes 105, 110, 100. One read therefore catches up each time.
    mouse.handle(motion(100 + 7 * i, 100 + (i % 3) * 5));
    EXPECT_EQ(mouse.status(), (MouseState{100 + 7 * i, 100 + (i % 3) * 5, 1})) << i;
  }
  // A jump without a button is no stroke: the pointer goes there at once.
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 240, 110));
  mouse.status();
  mouse.handle(motion(600, 400));
  // The pointer crosses 360 columns in a single read, because no button is held.
  EXPECT_EQ(mouse.status(), (MouseState{600, 400, 0}));
}

TEST_F(MouseFixture, AQuickClickIsSeenPressedAndReleased) {
  mouse.handle(motion(50, 60));
  mouse.status();
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60));
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60));
  // Both events were waiting before this read. Merging them would leave the editor with a button
  // that never went down.
  EXPECT_EQ(mouse.status(), (MouseState{50, 60, 1}));
  EXPECT_EQ(mouse.status(), (MouseState{50, 60, 0}));
}

TEST_F(MouseFixture, WhereTheEditorPutsTheMouseTheStrokeGoesOn) {
  mouse.handle(motion(100, 100));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  mouse.status();
  mouse.status();
  mouse.handle(motion(160, 100));
  // Of the 60 pixels the first read covers ten; the other 50 wait for later reads.
  EXPECT_EQ(mouse.status(), (MouseState{110, 100, 1}));
  // Confining to the grid centres the mouse and the editor puts it back:
  // that is no move, and the stroke goes on.
  mouse.set_range(0, 0, 398, 398);
  mouse.move_to(110, 100);
  EXPECT_EQ(mouse.status(), (MouseState{120, 100, 1}));
  // A move of the editor's own takes the rest of the stroke with it.
  mouse.move_to(300, 300);
  // The 40 pixels still owed towards column 160 are dropped, as following them would pull the
  // pointer away from where the editor put it.
  EXPECT_EQ(mouse.status(), (MouseState{300, 300, 1}));
  EXPECT_FALSE(mouse.catching_up());
  // The range holds the stroke.
  mouse.handle(motion(500, 300));
  // From 300 to the limit of 398 takes ten reads at ten pixels each, so twenty leave room to
  // spare.
  for (int i = 0; i < 20; ++i) mouse.status();
  EXPECT_EQ(mouse.status(), (MouseState{398, 300, 1}));
}

// The release of a stroke and the quick move after it, read together: the
// move is taken within the range the editor sets on the release, not the
// grid's range that held the stroke.
TEST_F(MouseFixture, AMoveRightAfterAReleaseIsFreedWithTheRelease) {
  mouse.handle(motion(100, 100));
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  mouse.status();
  EXPECT_EQ(mouse.status(), (MouseState{100, 100, 1}));
  mouse.set_range(0, 0, 398, 398);
  mouse.move_to(100, 100);
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
  mouse.handle(motion(362, 475));
  // The move is still held back although no button is down any more. The editor must first see the
  // release and get the chance to widen the range.
  EXPECT_EQ(mouse.status(), (MouseState{100, 100, 0}));
  mouse.set_range(0, 0, 639, 479);
  mouse.move_to(100, 100);
  // Row 475 shows which range was used: the grid's would have cut it to 398. Putting the mouse
  // back where it already stood did not discard the waiting move.
  EXPECT_EQ(mouse.status(), (MouseState{362, 475, 0}));
}

// Keys and buttons in the order the hand gave them. Each look at the window
// system ends at a button change, so a key in a later look came after it,
// and waits until the editor has had the pass that sees the change.
struct KeysAndButtons : MouseFixture {
  // The second argument of the `handle` calls in these tests is the number of the look that
  // brought the event, which is how keys and buttons are put in order.
  Keyboard keyboard;
  // One pass of the editor: the mouse, then a key.
  std::pair<MouseState, int> pass() {
    // The mouse has to be read first: what it reports decides up to which look the keyboard may
    // hand out keys.
    const MouseState m = mouse.status();
    return {m, keyboard.pop(mouse.take_keys_up_to_look())};
  }
};

TEST_F(KeysAndButtons, AKeyAfterAReleaseComesInThePassAfterTheRelease) {
  mouse.handle(motion(100, 100), 1);
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), 1);
  pass();
  EXPECT_EQ(pass().first.buttons, 1);
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100), 2);
  keyboard.handle(text("b"), 3);
  // The key came a look later than the release, so it stays back in the pass that reports the
  // release and comes in the next.
  EXPECT_EQ(pass(), std::make_pair(MouseState{100, 100, 0}, int{key::kNone}));
  EXPECT_EQ(pass(), std::make_pair(MouseState{100, 100, 0}, int{'b'}));
}

TEST_F(KeysAndButtons, AReleaseAndAKeyThatArriveDuringTheKeyReadKeepTheirOrder) {
  mouse.handle(motion(100, 100), 1);
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), 1);
  pass();
  pass();
  // The mouse is read with nothing new; the look made while waiting for the
  // pass's key brings the release, the next one a key.
  mouse.status();
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100), 2);
  keyboard.handle(text("b"), 3);
  // The release arrived after the mouse was read, so the editor has not seen it yet. Handing out
  // the key here would put it before the release.
  EXPECT_EQ(keyboard.pop(mouse.take_keys_up_to_look()), key::kNone);
  EXPECT_EQ(pass(), std::make_pair(MouseState{100, 100, 0}, int{key::kNone}));
  EXPECT_EQ(pass(), std::make_pair(MouseState{100, 100, 0}, int{'b'}));
}

TEST_F(KeysAndButtons, AKeyAfterAQuickStrokeWaitsForTheWholeStroke) {
  mouse.handle(motion(100, 100), 1);
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), 1);
  pass();
  pass();
  mouse.handle(motion(300, 100), 2);
  mouse.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 100), 2);
  keyboard.handle(text("f"), 3);
  std::pair<MouseState, int> p;
  int passes = 0;
  // At ten pixels a read, the way from 100 to 300 takes twenty passes without a key. The limit of
  // 100 ends the loop if the key never comes.
  for (p = pass(); p.second == key::kNone && passes < 100; p = pass()) ++passes;
  EXPECT_EQ(p, std::make_pair(MouseState{300, 100, 0}, int{'f'}));
  EXPECT_GE(passes, 20);
}

TEST_F(KeysAndButtons, AKeyBeforeAClickComesWithTheClick) {
  mouse.handle(motion(100, 100), 1);
  pass();
  keyboard.handle(text("c"), 2);
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), 2);
  // Key and press share a look, and a look ends at a button change, so the key came first and need
  // not wait for a later pass.
  EXPECT_EQ(pass(), std::make_pair(MouseState{100, 100, 1}, int{'c'}));
}

TEST_F(KeysAndButtons, AReadWithoutTheMouseTakesAnyKey) {
  mouse.handle(motion(100, 100), 1);
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), 1);
  keyboard.handle(text("x"), 2);
  keyboard.handle(text("y"), 2);
  // The mouse is read once, as before a dialog, which then reads keys only.
  mouse.status();
  // The press is still unreported, so the first key read after a mouse read is held back.
  EXPECT_EQ(keyboard.pop(mouse.take_keys_up_to_look()), key::kNone);
  // A second key read with no mouse read between them lifts the limit. Otherwise a dialog that
  // reads keys alone would wait forever for a press that nobody collects.
  EXPECT_EQ(keyboard.pop(mouse.take_keys_up_to_look()), 'x');
  EXPECT_EQ(keyboard.pop(mouse.take_keys_up_to_look()), 'y');
}

TEST_F(MouseFixture, NoMouseReadsAsTheCornerWithNoButtons) {
  mouse.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  mouse.set_present(false);
  // The waiting press is not reported either once there is no mouse.
  EXPECT_EQ(mouse.status(), (MouseState{0, 0, 0}));
}

std::string file_text(std::FILE* f) {
  // Going back to the start also makes the switch from writing to reading valid, which the C
  // library requires on a shared stream.
  std::rewind(f);
  std::string out;
  // The character stays an int until it has been compared, so a byte of 0xFF is not taken for the
  // end of the file.
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) out += static_cast<char>(c);
  return out;
}

std::string text_screen_output(void (*write)(TextScreen&), bool unbuffered = false) {
  std::FILE* f = std::tmpfile();
  {
    TextScreen t(f, unbuffered);
    write(t);
  }
  // The text screen has ended by now, so what it still held is in the file. It does not close the
  // stream, which is done here.
  std::string out = file_text(f);
  std::fclose(f);
  return out;
}

TEST(TextScreen, IntoAFileEveryMessageKeepsALineOfItsOwn) {
  // In a file, going to column one ends a line that has text on it and does nothing on an empty
  // one, so no blank line follows "Rebuilding Index.....". Clearing leaves no trace.
  EXPECT_EQ(text_screen_output([](TextScreen& t) {
              t.clear();
              t.write_line("Rebuilding Index.....");
              t.column_one();
              t.write("A        = found     ");
              t.column_one();
              t.write("B        = Deleted!!!      ");
              t.write_line("");
              t.write_line("Sorting Index.....");
            }),
            "Rebuilding Index.....\nA        = found     \nB        = Deleted!!!      \n"
            "Sorting Index.....\n");
}

// A long catalogue's verdicts, more than the screen holds back at once.
void long_run(TextScreen& t) {
  t.clear();
  t.write_line("Rebuilding Index.....");
  for (int k = 0; k < 20000; ++k) {
    t.column_one();
    std::string verdict(1, 'T');
    verdict += std::to_string(k);
    verdict += k % 3 ? " = found     " : " = Deleted!!!      ";
    t.write(verdict);
  }
  t.write_line("");
  t.write_line("Sorting Index.....");
}

TEST(TextScreen, HeldTextsArriveAsTheyWouldOneByOne) {
  const std::string held = text_screen_output(long_run);
  // The unbuffered run is the reference: holding texts back may change when they are written,
  // never what or in which order.
  EXPECT_EQ(held, text_screen_output(long_run, true));
  // Guards the comparison, which two empty or cut-off outputs would pass as well.
  EXPECT_GT(held.size(), 300'000u);
}

TEST(TextScreen, AFlushSendsWhatIsHeld) {
  std::FILE* f = std::tmpfile();
  {
    TextScreen t(f);
    t.column_one();
    t.write("A        = found     ");
    t.flush();
    // Read while the text screen is still alive, so the text can have come from the flush and not
    // from its end.
    EXPECT_EQ(file_text(f), "A        = found     ");
  }
  std::fclose(f);
}

TEST(TextScreen, BytesFromFilesCannotSendControlSequences) {
  // A damaged catalogue's name field goes to the terminal as it is stored.
  EXPECT_EQ(text_screen_output([](TextScreen& t) {
              // The literal is split because a hex escape takes in all hex digits that follow, and
              // the 2 would become part of it. The zero byte is added as a string of its own,
              // since text taken from a plain literal ends at the first zero.
              t.write(std::string("\x1b]0;x\x07\x9b"
                                  "2J",
                                  9) +
                      std::string(1, '\0') + "A");
              // Carriage return and tab are replaced too, one question mark for each byte, so the
              // length of the text is kept.
              t.write_line("\r\tB");
            }),
            "?]0;x??2J?A??B\n");
}

TEST(Settings, AcceptsWholeNumbersInRangeOnly) {
  EXPECT_EQ(parse_setting("3", 1, 16, 0), 3);
  EXPECT_EQ(parse_setting("16", 1, 16, 0), 16);
  for (const char* bad : {"0", "17", "-2", "2x", "x", "", "2.5"}) {
    // The fallback 9 lies within the range but is none of the numbers tried, so getting it proves
    // that the text was refused and not cut to the nearest limit or read up to its first bad
    // character.
    EXPECT_EQ(parse_setting(bad, 1, 16, 9), 9) << bad;
  }
  EXPECT_EQ(parse_setting(nullptr, 1, 16, 9), 9);
}

}  // namespace
}  // namespace mox::sdl
