#pragma once

namespace mox {

struct Editor;

// Start-up, once the screen is drawn and before the main loop: for each
// recovery file of a run that has ended, newest first, the prompt line
// asks "Recover 3 unsaved tiles from 25.12 14:02? (Y/N) ->". Y puts the
// work back, as one undo step: the file's tiles into their own slots, with
// their names, and its palette on display with its colours; the file goes,
// as the work is this run's now. An edition with one slot takes the tile
// of the file's current slot, and the file keeps the rest, which the line
// then counts. N leaves the file and asks about the next; Esc leaves them
// all. A file whose slots hold work of this run already is not asked about.
void offer_recovered_work(Editor& e);

}  // namespace mox
