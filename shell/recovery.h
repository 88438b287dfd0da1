#pragma once

#include "formats/recovery_file.h"

namespace mox {

struct Editor;

// The editor's unsaved work, as its recovery file keeps it
// (formats/recovery_file.h): the slots whose pictures differ from what was
// last loaded or saved there, with the slots' names and the palette on
// display, which is unsaved itself when its last store failed. Read with the pointer hidden.
Recovery unsaved_work(Editor& e);

// After a pass that may have changed a slot, run with the pointer hidden:
// when the unsaved work changed, the recovery file is handed to the writer
// to be written a few seconds later (whole or not at all, off the loop),
// or removed when nothing is unsaved any more.
void note_unsaved_work(Editor& e);

// The same during a stroke, at most every tenth of a second: the pass
// that lets the button go notes the stroke's end.
void note_unsaved_work_while_painting(Editor& e);

// Every way out (Esc, a closed window, Ctrl+C, SIGTERM, SIGHUP, a failure):
// the recovery file is written now, or this run's file removed when nothing
// is unsaved. With `palette_unsaved`, or when the last store of the palette
// failed, the palette's colours count as unsaved work too. Returns false when the file could not
// be written; never throws.
bool keep_unsaved_work(Editor& e, bool palette_unsaved = false);

// Start-up, on the text screen: one line when an earlier run left work that
// can be recovered, such as "3 unsaved tiles from 2026-12-25 14:02 can be
// recovered: moxtool recover".
void tell_what_can_be_recovered(Editor& e);

}  // namespace mox
