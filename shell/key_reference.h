#pragma once

#include <string>
#include <vector>

namespace mox {

struct Editor;
class Edition;

// A line of the key reference: the keys, and what they do.
struct KeyHelp {
  const char* keys;
  const char* does;
};

// Every key and mouse action of a program, as its key table lists them:
// the same lines on the screen (H or ?), in --help and in the README.
std::vector<KeyHelp> key_reference(const Edition& edition);
// The lines as --help prints them, after a heading.
std::string key_reference_text(const Edition& edition);

// Where the screen shows line `line` (from 0) of a reference of `lines`
// lines, and its foot: the lines stand between the title and the foot.
inline constexpr int kReferenceFirstLineY = 34;
inline constexpr int kReferenceLineHeight = 14;
int key_reference_line_y(int line, int lines);
int key_reference_foot_y();

// Shows the reference over the whole screen until a key or a click, then
// puts back every pixel as it was, the pointer included. Colour cycling
// waits meanwhile, and the key or click that closes it does nothing else.
void show_key_reference(Editor& e);

}  // namespace mox
