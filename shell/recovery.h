#pragma once

#include <string>
#include <vector>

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
// failed, the palette's colours count as unsaved work too. The file goes
// into the directory's ".mox-recovery", or where that cannot take it into
// the user's state folder. Returns false, with the reason, when neither
// could take it; never throws.
bool keep_unsaved_work(Editor& e, bool palette_unsaved = false, std::string* reason = nullptr);

// Start-up, on the text screen: the oldest recovery files beyond the bound
// go (said in a line), then one line when earlier runs that have ended
// left work that can be recovered, such as "3 unsaved tiles from
// 2026-12-25 14:02 can be recovered: moxtool recover", or per run: "9
// unsaved tiles in 2 runs: 8 from 06:20, 1 from 06:12 can be recovered:
// moxtool -C DIR recover" (the directory named when the shell is elsewhere).
void tell_what_can_be_recovered(Editor& e);

// The recovery files of runs that have ended, newest first.
std::vector<RecoveryFile> recoveries_of_ended_runs(Editor& e);

}  // namespace mox
