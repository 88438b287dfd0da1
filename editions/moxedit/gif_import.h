#pragma once

#include <string>

namespace mox {

struct Editor;
class Files;

// "Load from gif (Y/N) ->": Y imports a picture into the nine slots and ends
// the command; N (or an arrow) goes on to the load dialog. Returns whether
// the load dialog follows.
bool gif_question(Editor& e);

// Asks for a GIF file name and fills the nine slots from the picture, drawn
// with its top-left corner on slot 7's and clipped to the 3x3 block.
void gif_import(Editor& e);

// The file that the typed upper-case name stands for: "NAME.gif" when it
// exists, else the first name in byte order that equals it ignoring case,
// else "NAME.gif" again (which then fails to open).
std::string gif_file_name(const Files& files, const std::string& typed);

}  // namespace mox
