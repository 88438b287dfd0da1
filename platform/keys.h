#pragma once

// Keyboard codes as the editor sees them. A read gives nothing, one plain
// character, or an extended key (a 0 followed by a scan code on the PC
// keyboard); extended keys are folded into one int as 0x100 | scan code.
namespace mox::key {

constexpr int kNone = -1;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;

constexpr int extended(int scan) {
  return 0x100 | scan;
}
constexpr bool is_extended(int k) {
  return k >= 0x100;
}
constexpr int scan_code(int k) {
  return k & 0xFF;
}

constexpr int kUp = extended(72);
constexpr int kDown = extended(80);
constexpr int kLeft = extended(75);
constexpr int kRight = extended(77);
constexpr int kF1 = extended(59);
constexpr int kF2 = extended(60);
constexpr int kF3 = extended(61);
constexpr int kF4 = extended(62);
constexpr int kF5 = extended(63);
constexpr int kF6 = extended(64);
constexpr int kAltL = extended(38);
// Shift+F1 to Shift+F6, the catalogue browser's paging keys and the PC's
// copy and paste keys, with the PC keyboard's own codes where it has them.
constexpr int kShiftF1 = extended(84);
constexpr int kShiftF2 = extended(85);
constexpr int kShiftF3 = extended(86);
constexpr int kShiftF4 = extended(87);
constexpr int kShiftF5 = extended(88);
constexpr int kShiftF6 = extended(89);
constexpr int kHome = extended(71);
constexpr int kPageUp = extended(73);
constexpr int kEnd = extended(79);
constexpr int kPageDown = extended(81);
constexpr int kCtrlInsert = extended(146);

// Undo and redo, which no key table of the PC keyboard's codes uses: Ctrl+Z
// and Ctrl+Y are the control codes a PC gives for them, and Ctrl+Shift+Z,
// which has none of its own there, gets one beyond the extended keys.
constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;
constexpr int kCtrlShiftZ = 0x200 | kCtrlZ;
// Shift+Insert gives the same code as Insert on the PC; it gets one of its
// own in the same way.
constexpr int kShiftInsert = 0x200 | 82;

// Letters count as their capitals before any comparison.
constexpr int upper(int k) {
  return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k;
}

}  // namespace mox::key
