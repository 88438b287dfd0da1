/*
 * Packs an editor's unsaved work into a flat block of bytes and back, and finds, orders and thins
 * out the files that hold such blocks. The block has no field tags, so encode_recovery and
 * decode_recovery must keep the same fields, widths and order. list_recoveries gathers files from
 * the directory's own folder and from the shared state folder, decodes them, notes which belong to
 * a running program and sorts them newest first; bound_recoveries relies on that order. File names
 * carry the program and process id, which are taken apart again to find the running ones.
 */
#include "formats/recovery_file.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "formats/catalogue.h"
#include "platform/live_run.h"

namespace mox {

namespace {

constexpr char kMagic[] = "MOXRECV1";
// Leaves out the literal's closing zero.
constexpr size_t kMagicBytes = 8;
constexpr size_t kProgramBytes = 16;
constexpr size_t kNameBytes = kNameFieldBytes;
constexpr size_t kMostBytes = 1 << 20;
constexpr size_t kMostDirBytes = 4096;

// Low byte first, as Reader::number expects: 300 in two bytes becomes 44, 1. Higher bytes that do
// not fit are dropped.
void put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// Gives a field of fixed width: longer text is cut, shorter text padded. Reader::text strips the
// padding, and with it any pad characters that ended the text itself.
void put_text(std::vector<uint8_t>& out, const std::string& text, size_t bytes, char pad) {
  const size_t n = std::min(text.size(), bytes);
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  out.insert(out.end(), bytes - n, static_cast<uint8_t>(pad));
}

// Reads fields off the front of the bytes; `ok` turns false at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == bytes_.size(); }

  // Past the end the missing bytes count as zero and ok() turns false, so a caller can read
  // several fields and check once. The widening before the shift matters: an int could not hold a
  // byte moved up by 56 bits.
  uint64_t number(int bytes) {
    uint64_t value = 0;
    for (int k = 0; k < bytes; ++k) value |= uint64_t{take()} << (8 * k);
    return value;
  }
  // The text without its padding.
  std::string text(size_t bytes, char pad) {
    std::string t;
    for (size_t k = 0; k < bytes; ++k) t.push_back(static_cast<char>(take()));
    const size_t end = t.find_last_not_of(pad);
    return end == std::string::npos ? "" : t.substr(0, end + 1);
  }
  template <size_t N>
  void block(std::array<uint8_t, N>& into) {
    for (uint8_t& b : into) b = take();
  }

 private:
  // Once ok_ is false nothing sets it back, so a check after the last field covers the earlier
  // ones.
  uint8_t take() {
    if (at_ >= bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return bytes_[at_++];
  }
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// A file that cannot be opened gives no bytes, which decode_recovery refuses. The size is checked
// before each read, so the result can pass kMostBytes by up to one buffer.
std::vector<uint8_t> read_small_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<uint8_t> bytes;
  char buf[4096];
  while (in && bytes.size() <= kMostBytes) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and sets the stream's fail state; gcount still gives
    // the bytes it got, so the tail is kept before the loop ends.
    bytes.insert(bytes.end(), buf, buf + in.gcount());
  }
  return bytes;
}

}  // namespace

// The time, the current slot and the directory are not compared: a change in those alone is no new
// work.
bool Recovery::same_work(const Recovery& o) const {
  // The colours count only where they are work of their own: cycling moves
  // them on every few passes.
  return program == o.program && palette_number == o.palette_number &&
         palette_unsaved == o.palette_unsaved && (!palette_unsaved || palette == o.palette) &&
         names == o.names && tiles == o.tiles;
}

std::vector<uint8_t> encode_recovery(const Recovery& r) {
  // Written while the editor paints: one allocation, no byte-by-byte work.
  std::vector<uint8_t> out;
  out.reserve(kMagicBytes + kProgramBytes + 8 + 2 + kPaletteBytes + 1 + 9 * kNameBytes + 1 +
              r.tiles.size() * (1 + kNameBytes + kTilePixels));
  out.insert(out.end(), kMagic, kMagic + kMagicBytes);
  put_text(out, r.program, kProgramBytes, '\0');
  put(out, static_cast<uint64_t>(r.written_at), 8);
  put(out, static_cast<uint64_t>(r.palette_number), 2);
  out.insert(out.end(), r.palette.begin(), r.palette.end());
  put(out, r.palette_unsaved ? 1 : 0, 1);
  // Slots run from 1 to 9; names[0] is not stored.
  for (int k = 1; k <= 9; ++k) put_text(out, r.names[static_cast<size_t>(k)], kNameBytes, ' ');
  put(out, r.tiles.size(), 1);
  for (const RecoveredTile& t : r.tiles) {
    put(out, static_cast<uint64_t>(t.slot), 1);
    put_text(out, t.name, kNameBytes, ' ');
    out.insert(out.end(), t.pixels.indexes.begin(), t.pixels.indexes.end());
  }
  // decode_recovery also takes a block that stops before this byte, so these fields must stay
  // behind the tiles.
  put(out, static_cast<uint64_t>(r.current_slot), 1);
  // Cut before the length is written, so that the length matches the bytes that follow.
  const size_t dir_bytes = std::min(r.working_dir.size(), kMostDirBytes);
  put(out, dir_bytes, 2);
  out.insert(out.end(), r.working_dir.begin(),
             r.working_dir.begin() + static_cast<std::ptrdiff_t>(dir_bytes));
  return out;
}

std::optional<Recovery> decode_recovery(std::span<const uint8_t> bytes) {
  if (bytes.size() < kMagicBytes || std::memcmp(bytes.data(), kMagic, kMagicBytes) != 0) {
    return std::nullopt;
  }
  Reader in(bytes.subspan(kMagicBytes));
  Recovery r;
  r.program = in.text(kProgramBytes, '\0');
  r.written_at = static_cast<int64_t>(in.number(8));
  r.palette_number = static_cast<int>(in.number(2));
  in.block(r.palette);
  r.palette_unsaved = in.number(1) != 0;
  for (int k = 1; k <= 9; ++k) r.names[static_cast<size_t>(k)] = in.text(kNameBytes, ' ');
  const int count = static_cast<int>(in.number(1));
  // The ok() test ends the loop early when a cut file promises more tiles than it holds.
  for (int n = 0; n < count && in.ok(); ++n) {
    RecoveredTile t;
    t.slot = static_cast<int>(in.number(1));
    t.name = in.text(kNameBytes, ' ');
    in.block(t.pixels.indexes);
    // Keeps slots within 1 to 9. A slot read past the end comes as 0 and is refused here too.
    if (t.slot < 1 || t.slot > 9) return std::nullopt;
    r.tiles.push_back(std::move(t));
  }
  // Files of earlier versions end here.
  if (in.ok() && !in.at_end()) {
    r.current_slot = static_cast<int>(in.number(1));
    const size_t dir_bytes = static_cast<size_t>(in.number(2));
    for (size_t k = 0; k < dir_bytes && in.ok(); ++k) {
      r.working_dir.push_back(static_cast<char>(in.number(1)));
    }
    // Zero is taken here, unlike for a tile's slot.
    if (r.current_slot < 0 || r.current_slot > 9) return std::nullopt;
  }
  // Missing bytes and spare ones both refuse the whole block, so a half-filled Recovery is never
  // returned.
  if (!in.ok() || !in.at_end()) return std::nullopt;
  return r;
}

// Joins program, UTC time and process id with dashes. The stamp holds no dash, so program_of can
// cut at the first one and recovery_file_pid at the last; a program name with a dash in it would
// break the former.
std::string recovery_file_name(const std::string& program) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return program + "-" + stamp + "-" + std::to_string(::getpid());
}

namespace {

// FNV-1a over the directory's name: a short mark that tells directories
// apart in one folder; the file itself names the directory in full.
std::string directory_mark(const std::filesystem::path& dir) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : dir.string()) {
    // Without the cast a signed char above 127 would spread its sign over the upper bits and
    // change the mark.
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits, zeros in front included, and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string program_of(const std::string& file_name) {
  const size_t dash = file_name.find('-');
  return dash == std::string::npos ? "" : file_name.substr(0, dash);
}

// The files of one folder that hold work; `dir` set: only that directory's.
void add_recoveries(const std::filesystem::path& folder, const std::string& mark,
                    const std::string& dir, std::vector<RecoveryFile>& found) {
  // Errors land in ec instead of being thrown: a missing folder gives no entries, and a failure
  // midway keeps those already found.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A dot starts the name of a file that is still being written.
    if (name.starts_with(".")) continue;
    // Tested by name first, so that other directories' files need not be opened.
    if (!mark.empty() && !name.starts_with(mark + "-")) continue;
    // Kept apart from ec, so that trouble with one file does not end the loop.
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::optional<Recovery> r = decode_recovery(read_small_file(it->path()));
    // A directory's own folder moves with it; the state folder holds the
    // work of many.
    if (!r || !r->holds_work() || (!mark.empty() && r->working_dir != dir)) continue;
    // With the mark and its dash cut off the name starts with the program again; otherwise
    // program_of would return the mark.
    const std::string own_name = mark.empty() ? name : name.substr(mark.size() + 1);
    std::error_code size;
    found.push_back({it->path(), *r, run_is_live(recovery_file_pid(own_name), program_of(own_name)),
                     it->file_size(size)});
  }
}

}  // namespace

std::filesystem::path recovery_state_folder() {
  // A value that is unset, empty or relative is passed over for HOME. When neither serves, the
  // empty path tells list_recoveries to skip the state folder.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::filesystem::path(state) / "mox" / "recovery";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::filesystem::path(home) / ".local" / "state" / "mox" / "recovery";
  }
  return {};
}

// Resolves links and dots, so that a directory reached by different paths gets one name and
// therefore one mark. On an error the path comes back as given.
std::filesystem::path full_directory_name(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path p =
      std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
  return ec ? dir : p;
}

// full_dir must come from full_directory_name, since list_recoveries computes the mark it looks
// for from that form.
std::string state_file_name(const std::filesystem::path& full_dir, const std::string& file_name) {
  return directory_mark(full_dir) + "-" + file_name;
}

// Reads the digits after the last dash; 0 stands for no usable number.
int recovery_file_pid(const std::string& file_name) {
  const size_t dash = file_name.rfind('-');
  if (dash == std::string::npos || dash + 1 >= file_name.size()) return 0;
  int pid = 0;
  for (size_t k = dash + 1; k < file_name.size(); ++k) {
    const char c = file_name[k];
    // The bound is tested before multiplying: at most 100000000 goes on, giving 1000000009, which
    // an int still holds.
    if (c < '0' || c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

std::vector<RecoveryFile> list_recoveries(const std::filesystem::path& dir) {
  std::vector<RecoveryFile> found;
  // The empty mark turns off the tests on name and directory, so work saved before the directory
  // was moved is still found.
  add_recoveries(dir / kRecoveryFolder, "", "", found);
  if (const std::filesystem::path state = recovery_state_folder(); !state.empty()) {
    const std::filesystem::path full = full_directory_name(dir);
    add_recoveries(state, directory_mark(full), full.string(), found);
  }
  // Newest first by the time stored in the block, not the file's own date; equal times fall back
  // to the file name.
  std::sort(found.begin(), found.end(), [](const RecoveryFile& a, const RecoveryFile& b) {
    if (a.recovery.written_at != b.recovery.written_at) {
      return a.recovery.written_at > b.recovery.written_at;
    }
    return a.file.filename() > b.file.filename();
  });
  return found;
}

// Expects the order of list_recoveries, so that the newest files use up the room first. Afterwards
// found holds only the files that stay.
size_t bound_recoveries(std::vector<RecoveryFile>& found) {
  size_t kept = 0, removed = 0;
  uintmax_t bytes = 0;
  std::vector<RecoveryFile> staying;
  for (RecoveryFile& f : found) {
    // A live file stays even without room, but still counts: if the limit were 3 files and the
    // newest 4 were live, all 4 would stay and later ones that are not live would go. A file too
    // big for the bytes left adds nothing to the sum, so a smaller, older one may still fit.
    const bool room = kept < kMostRecoveryFiles && bytes + f.bytes <= kMostRecoveryBytes;
    if (f.live || room) {
      ++kept;
      bytes += f.bytes;
      staying.push_back(std::move(f));
      continue;
    }
    std::error_code ec;
    // A file that cannot be deleted is not counted, though it leaves the list as well.
    if (std::filesystem::remove(f.file, ec)) ++removed;
  }
  found = std::move(staying);
  return removed;
}

}  // namespace mox
