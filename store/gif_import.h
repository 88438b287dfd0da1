#pragma once

namespace mox {

struct Editor;

// "Load from gif (Y/N) ->": Y imports a picture into the nine slots and ends
// the command; N (or an arrow) goes on to the load dialog.
bool gif_question(Editor& e);
void gif_import(Editor& e);

}  // namespace mox
