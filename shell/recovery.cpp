#include "shell/recovery.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <system_error>

#include "canvas/pointer.h"
#include "canvas/tile_area.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/replace_file.h"
#include "platform/versions.h"

namespace mox {

namespace {

// How often a stroke's work is looked at while it goes on.
constexpr int kPaintingLookMs = 100;

std::filesystem::path recovery_dir(const Editor& e) {
  return e.files.dir() / kRecoveryFolder;
}

const std::string& file_name(Editor& e) {
  if (e.recovery.file.empty()) e.recovery.file = recovery_file_name(e.edition.program_name());
  return e.recovery.file;
}

}  // namespace

Recovery unsaved_work(Editor& e) {
  Recovery r;
  r.program = e.edition.program_name();
  r.written_at = static_cast<int64_t>(std::time(nullptr));
  r.palette_number = e.PaletteNumber;
  r.palette = e.palette;
  r.palette_unsaved = e.palette_not_stored;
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
  std::optional<std::vector<uint8_t>> file;
  if (r.holds_work()) file = encode_recovery(r);
  e.recovery.handed = std::move(r);
  e.recovery.writer.hand_over(recovery_dir(e), file_name(e), std::move(file),
                              std::chrono::milliseconds(e.recovery.delay_ms));
}

void note_unsaved_work_while_painting(Editor& e) {
  const auto now = std::chrono::steady_clock::now();
  if (now - e.recovery.painting_noted < std::chrono::milliseconds(kPaintingLookMs)) return;
  e.recovery.painting_noted = now;
  note_unsaved_work(e);
}

bool keep_unsaved_work(Editor& e, bool palette_unsaved) {
  try {
    e.recovery.writer.cancel();
    PointerHidden hidden(e);
    Recovery r = unsaved_work(e);
    r.palette_unsaved = r.palette_unsaved || palette_unsaved;
    const std::filesystem::path dir = recovery_dir(e);
    if (!r.holds_work()) {
      std::error_code ec;
      if (!e.recovery.file.empty()) std::filesystem::remove(dir / e.recovery.file, ec);
      e.recovery.handed = r;
      return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    replace_file(dir, file_name(e), encode_recovery(r));
    e.recovery.handed = r;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void tell_what_can_be_recovered(Editor& e) {
  const std::vector<RecoveryFile> found = list_recoveries(e.files.dir());
  if (found.empty()) return;
  size_t tiles = 0;
  for (const RecoveryFile& f : found) tiles += f.recovery.tiles.size();
  const std::string when = local_minute(found.front().recovery.written_at);
  if (tiles == 0) {
    e.backend.text_write_line("Unsaved colours of palette " +
                              std::to_string(found.front().recovery.palette_number) + " from " +
                              when + " can be recovered: moxtool recover");
    return;
  }
  e.backend.text_write_line(std::to_string(tiles) +
                            (tiles == 1 ? " unsaved tile" : " unsaved tiles") + " from " + when +
                            " can be recovered: moxtool recover");
}

}  // namespace mox
