#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/palette_library.h"
#include "formats/tile_file.h"
#include "tile/tile.h"

namespace mox {

// An editor keeps its unsaved work in a recovery file of its own in the
// working directory's hidden ".mox-recovery": every slot whose picture
// differs from what was last loaded into it or saved from it, the nine
// slots' names, and the palette on display. Each run has its own file,
// named by the program and the time and process of its start, so that
// neither a run beside it nor the next start writes over what a killed
// run left; a run that ends with nothing unsaved removes its file.
inline constexpr const char* kRecoveryFolder = ".mox-recovery";

struct RecoveredTile {
  int slot = 0;
  std::string name;  // the slot's name, empty when it had none
  Tile pixels;
  bool operator==(const RecoveredTile&) const = default;
};

struct Recovery {
  std::string program;     // "moxedit" or "moxsolo"
  int64_t written_at = 0;  // seconds since 1970, UTC
  int palette_number = 1;  // the palette on display, which the tiles were painted in
  std::array<uint8_t, kPaletteBytes> palette{};
  bool palette_unsaved = false;         // its colours could not be stored
  std::array<std::string, 10> names{};  // slots 1 to 9
  std::vector<RecoveredTile> tiles;     // by slot number
  int current_slot = 0;                 // the slot being edited; 0 in files of earlier versions
  // The working directory whose work it is, in files kept in the user's
  // state folder; empty in the directory's own folder.
  std::string working_dir;

  // Whether there is anything to recover.
  bool holds_work() const { return !tiles.empty() || palette_unsaved; }
  // The same work, whenever it was written (the colours compared only when
  // they are unsaved).
  bool same_work(const Recovery& other) const;
};

// The file's bytes: "MOXRECV1", then the fields in order (numbers
// little-endian, names as 8 bytes padded with spaces). The current slot
// and the working directory come last, so that files written before they
// were kept still read.
std::vector<uint8_t> encode_recovery(const Recovery& r);
// Nullopt for bytes that are not a whole recovery file.
std::optional<Recovery> decode_recovery(std::span<const uint8_t> bytes);

// "moxedit-20261225T140203Z-1234": the file of a run started now.
std::string recovery_file_name(const std::string& program);

// Where the work of runs in a working directory goes when its own
// ".mox-recovery" cannot take it: $XDG_STATE_HOME/mox/recovery, by default
// ~/.local/state/mox/recovery; empty when neither variable is set.
std::filesystem::path recovery_state_folder();
// The working directory's full name, links resolved: what a file in the
// state folder records, and what its name is marked by.
std::filesystem::path full_directory_name(const std::filesystem::path& dir);
// The name there of a run's file: the mark of the directory's full name
// (full_directory_name), then the name the file has in the directory's
// own folder.
std::string state_file_name(const std::filesystem::path& full_dir, const std::string& file_name);

// The program and process number in a recovery file's name; 0 for a name
// of no such form.
int recovery_file_pid(const std::string& file_name);

struct RecoveryFile {
  std::filesystem::path file;
  Recovery recovery;
  bool live = false;  // the run that writes it is still going
  uintmax_t bytes = 0;
};
// The recovery files of the working directory that hold work, newest
// first, from its ".mox-recovery" and from the state folder; damaged ones
// are left out, and those of runs still going are marked.
std::vector<RecoveryFile> list_recoveries(const std::filesystem::path& dir);

// Recovery files are kept as versions are: the newest 20 runs and 50 MB in
// all. Removes the oldest files of runs that have ended beyond that from
// `found` and from the disk, and returns how many went.
inline constexpr size_t kMostRecoveryFiles = 20;
inline constexpr uintmax_t kMostRecoveryBytes = 50u << 20;
size_t bound_recoveries(std::vector<RecoveryFile>& found);

}  // namespace mox
