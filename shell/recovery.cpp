#include "shell/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <system_error>

#include "canvas/pointer.h"
#include "canvas/tile_area.h"
#include "colour/palette_library.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/file_error.h"
#include "platform/host.h"
#include "platform/replace_file.h"
#include "platform/versions.h"

namespace mox {

namespace {

// How often a stroke's work is looked at while it goes on.
constexpr int kPaintingLookMs = 100;

// Chosen at first use and then kept, so later writes of this run replace the same file. While it
// is empty, this run has handed nothing over.
const std::string& file_name(Editor& e) {
  if (e.recovery.file.empty()) e.recovery.file = recovery_file_name(e.edition.program_name());
  return e.recovery.file;
}

// Resolved once: every hand-over needs it, and the directory stays.
const std::string& working_dir(Editor& e) {
  if (e.recovery.working_dir.empty()) {
    e.recovery.working_dir = full_directory_name(e.files.dir()).string();
  }
  return e.recovery.working_dir;
}

// The directory's own folder first; the user's state folder where that
// cannot take the file (a read-only directory, a full disk).
std::vector<FilePlace> places(Editor& e) {
  std::vector<FilePlace> p{{e.files.dir() / kRecoveryFolder, file_name(e)}};
  if (const std::filesystem::path state = recovery_state_folder(); !state.empty()) {
    p.push_back({state, state_file_name(working_dir(e), file_name(e))});
  }
  return p;
}

}  // namespace

Recovery unsaved_work(Editor& e) {
  Recovery r;
  r.program = e.edition.program_name();
  r.written_at = static_cast<int64_t>(std::time(nullptr));
  r.palette_number = e.PaletteNumber;
  r.palette = e.palette;
  // A change not yet stored is work too: a tab reloaded or a run killed
  // before Esc would lose it.
  r.palette_unsaved = e.palette_not_stored || palette_changed_since_stored(e);
  r.current_slot = e.CurrentSlot;
  r.working_dir = working_dir(e);
  r.tiles.reserve(9);
  for (int k : e.edition.slot_numbers(e)) {
    const std::string& name = e.edition.slot_name(e, k);
    r.names[static_cast<size_t>(k)] = name;
    const Tile picture = slot_picture(e, k);
    if (picture != e.SlotTable[k].stored) r.tiles.push_back({k, name, picture});
  }
  return r;
}

void note_unsaved_work(Editor& e) {
  if (e.recovery.delay_ms < 0) return;
  // Most passes of a stroke paint no new pixel: compared, not written.
  Recovery r = unsaved_work(e);
  if (r.same_work(e.recovery.handed)) return;
  // Nothing was unsaved and nothing is: no file to write or remove.
  if (!r.holds_work() && !e.recovery.handed.holds_work()) return;
  if (!r.holds_work()) {
    // All is saved: the file goes at once, so that a start right after (a
    // tab reloaded) offers nothing that was saved.
    e.recovery.writer.cancel();
    remove_file_everywhere(places(e));
    try {
      commit_to_storage(e.files.dir(), kRecoveryFolder);
    } catch (const FileError&) {
      // The storage keeps the old file: offered again, nothing is lost.
    }
    e.recovery.handed = std::move(r);
    return;
  }
  std::vector<uint8_t> file = encode_recovery(r);
  e.recovery.handed = std::move(r);
  e.recovery.writer.hand_over(places(e), std::move(file),
                              std::chrono::milliseconds(e.recovery.delay_ms));
}

void note_unsaved_work_while_painting(Editor& e) {
  const auto now = std::chrono::steady_clock::now();
  // With a look at 0 ms, a call at 60 ms returns here and one at 100 ms looks again.
  if (now - e.recovery.painting_noted < std::chrono::milliseconds(kPaintingLookMs)) return;
  e.recovery.painting_noted = now;
  note_unsaved_work(e);
}

bool keep_unsaved_work(Editor& e, bool palette_unsaved, std::string* reason) {
  try {
    e.recovery.writer.cancel();
    PointerHidden hidden(e);
    Recovery r = unsaved_work(e);
    r.palette_unsaved = r.palette_unsaved || palette_unsaved;
    if (!r.holds_work()) {
      if (!e.recovery.file.empty()) remove_file_everywhere(places(e));
      e.recovery.handed = r;
      return true;
    }
    replace_file_at_first(places(e), encode_recovery(r));
    e.recovery.handed = r;
    return true;
  } catch (const WriteError& failure) {
    if (reason) *reason = failure.reason();
    return false;
  } catch (const std::exception& failure) {
    if (reason) *reason = failure.what();
    return false;
  }
}

namespace {

// "06:20" for a time of today, else "2026-12-25 14:02".
std::string short_time(int64_t seconds) {
  const std::string when = local_minute(seconds);
  return when.substr(0, 10) == local_minute(static_cast<int64_t>(std::time(nullptr))).substr(0, 10)
             ? when.substr(11)
             : when;
}

std::string tiles_text(size_t n) {
  return std::to_string(n) + (n == 1 ? " unsaved tile" : " unsaved tiles");
}

// The command that lists the files, from the shell the editor was started
// in: the directory is named when that shell is elsewhere.
std::string recover_command(const Editor& e) {
  const char* shell_dir = std::getenv("PWD");
  std::error_code ec;
  if (shell_dir && std::filesystem::equivalent(shell_dir, e.files.dir(), ec)) {
    return "moxtool recover";
  }
  return "moxtool -C " + e.files.dir().string() + " recover";
}

// At most this many runs are named on the line; the rest are counted.
constexpr size_t kRunsNamed = 3;

}  // namespace

std::vector<RecoveryFile> recoveries_of_ended_runs(Editor& e) {
  std::vector<RecoveryFile> found = list_recoveries(e.files.dir());
  std::erase_if(found, [](const RecoveryFile& f) { return f.live; });
  return found;
}

void tell_what_can_be_recovered(Editor& e) {
  std::vector<RecoveryFile> all = list_recoveries(e.files.dir());
  if (const size_t removed = bound_recoveries(all); removed > 0) {
    e.backend.text_write_line(
        std::to_string(removed) + (removed == 1 ? " old recovery file" : " old recovery files") +
        " removed: the newest " + std::to_string(kMostRecoveryFiles) + " runs and " +
        std::to_string(kMostRecoveryBytes >> 20) + " MB are kept");
  }
  std::erase_if(all, [](const RecoveryFile& f) { return f.live; });
  if (all.empty()) return;
  const std::string tail = " can be recovered: " + recover_command(e);
  size_t tiles = 0;
  for (const RecoveryFile& f : all) tiles += f.recovery.tiles.size();
  if (all.size() == 1) {
    const Recovery& r = all.front().recovery;
    const std::string when = local_minute(r.written_at);
    if (tiles == 0) {
      e.backend.text_write_line("Unsaved colours of palette " + std::to_string(r.palette_number) +
                                " from " + when + tail);
    } else {
      e.backend.text_write_line(tiles_text(tiles) + " from " + when + tail);
    }
    return;
  }
  std::string line = (tiles == 0 ? std::string("Unsaved colours") : tiles_text(tiles)) + " in " +
                     std::to_string(all.size()) + " runs:";
  for (size_t k = 0; k < all.size() && k < kRunsNamed; ++k) {
    const Recovery& r = all[k].recovery;
    line += (k == 0 ? " " : ", ") +
            (r.tiles.empty() ? std::string("colours") : std::to_string(r.tiles.size())) + " from " +
            short_time(r.written_at);
  }
  if (all.size() > kRunsNamed) line += ", " + std::to_string(all.size() - kRunsNamed) + " more";
  e.backend.text_write_line(line + tail);
}

}  // namespace mox
