/*
 * Brings back the unsaved tiles and colours that an editor kept in recovery files. run_recover
 * reads the list of those files first and then takes one of three paths: it prints the list, draws
 * one file's slots as a PNG, or works on one chosen file. On the last path a single call can
 * restore a slot, restore the palette and remove the file, in that order. A wrong mix of options
 * throws UsageError, while something absent or in the way on disk throws WorkError.
 */
#include <cstdio>
#include <system_error>

#include "formats/palette_library.h"
#include "formats/recovery_file.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/side_by_side.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"
#include "moxtool/uncatalogued.h"
#include "platform/versions.h"

namespace mox::tool {

namespace {

// A nullptr in the second field marks an option that takes no value; run_recover asks for those
// with has() and for the others with value().
const OptionRule kOptions[] = {
    {"--as", "NAME", "the tile name to write the slot's picture as"},
    {"--force", nullptr, "replace a tile file that is there (it is kept as a version)"},
    {"--from", "N", "the Nth recovery file as listed (default: 1, the newest)"},
    {"--palette", nullptr, "write the kept colours into their palette (kept as a version)"},
    {"--discard", nullptr, "remove the recovery file once all is recovered"},
    {"--png", "FILE",
     "a picture of the recovery file's slots side by side,\n"
     "each labelled with its slot number and name"},
    {"--scale", "K", "the picture's pixels K by K (1 to 64, default 4)"},
};

// The number printed before each file is its index plus one, the same number that --from takes, so
// the order of `found` must be the same here and in chosen().
void list(Tool& tool, const std::vector<RecoveryFile>& found) {
  if (found.empty()) {
    tool.out << "nothing to recover\n";
    return;
  }
  for (size_t k = 0; k < found.size(); ++k) {
    const Recovery& r = found[k].recovery;
    char line[120];
    std::snprintf(line, sizeof line, "%zu  %s, %s, palette %d%s\n", k + 1,
                  printable(r.program).c_str(), local_minute(r.written_at).c_str(),
                  r.palette_number, r.palette_unsaved ? " (its colours were not stored)" : "");
    tool.out << line;
    // Kept elsewhere than the directory's own folder, or still being
    // written by an editor that runs.
    if (found[k].file.parent_path() != tool.files.dir() / kRecoveryFolder) {
      tool.out << "     in " << found[k].file.parent_path().string() << '\n';
    }
    if (found[k].live) tool.out << "     (its editor is still running)\n";
    for (const RecoveredTile& t : r.tiles) {
      tool.out << "     slot " << t.slot;
      if (!t.name.empty()) tool.out << "  " << printable(t.name);
      tool.out << '\n';
    }
  }
}

// Picks the file for --from, or the first one without it. The result is a reference into `found`,
// so the caller has to keep that vector alive and unchanged while it uses the file.
const RecoveryFile& chosen(const std::vector<RecoveryFile>& found, const Arguments& a) {
  if (found.empty()) throw WorkError(std::string(kRecoveryFolder) + ": nothing to recover");
  const std::optional<std::string> from = a.value("--from");
  // The fixed upper limit only bounds the number as typed; the check against the real count
  // follows, so that its message can say how many files there are. With 3 files, --from 4 passes
  // here and fails there with "3 recovery files, not 4".
  const int n = from ? parse_number(*from, 1, 1000000, "--from") : 1;
  if (static_cast<size_t>(n) > found.size()) {
    throw WorkError(std::string(kRecoveryFolder) + ": " + std::to_string(found.size()) +
                    (found.size() == 1 ? " recovery file" : " recovery files") + ", not " +
                    std::to_string(n));
  }
  return found[static_cast<size_t>(n - 1)];
}

// The slots in the colours they were painted in: the palette on display
// when the file was written.
void draw_slots(Tool& tool, const RecoveryFile& f, const Arguments& a) {
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 4;
  // Zeroed first, so that an entry the copy does not reach has a defined value.
  Palette palette{};
  std::copy(f.recovery.palette.begin(), f.recovery.palette.end(), palette.begin());
  // The panels hold a pointer to these colours, not a copy, so they must outlive the call of
  // write_side_by_side.
  const Colours colours = shown_colours(palette);
  std::vector<Panel> panels;
  for (const RecoveredTile& t : f.recovery.tiles) {
    std::string label = "slot " + std::to_string(t.slot);
    if (!t.name.empty()) label += " " + printable(t.name);
    panels.push_back({label, t.pixels, &colours, std::nullopt});
  }
  // A recovery file can hold changed colours and no slots at all; there is then nothing to lay
  // side by side, and no output is opened.
  if (panels.empty()) {
    throw WorkError(f.file.filename().string() + ": holds unsaved colours, but no tiles to draw");
  }
  const std::filesystem::path target = tool.user_path(*a.value("--png"));
  write_side_by_side(target, panels, scale);
  tool.wrote(tool.shown(target), is_standard_output(target.string()));
}

// Writes one slot's picture as a tile file and enters it in the catalogue. The slot, the name and
// the existing file are all checked before the first write, so a refused call leaves the directory
// as it was.
void recover_tile(Tool& tool, const RecoveryFile& f, const Arguments& a) {
  const int slot = parse_number(a.words[0], 1, 9, "the slot");
  const RecoveredTile* tile = nullptr;
  for (const RecoveredTile& t : f.recovery.tiles) {
    // The search runs on after a match, so if a slot number came up twice the last entry would
    // win.
    if (t.slot == slot) tile = &t;
  }
  if (!tile) {
    throw WorkError(f.file.filename().string() + ": slot " + std::to_string(slot) +
                    " holds nothing unsaved");
  }
  if (!a.value("--as")) throw UsageError("recover SLOT needs --as NAME");
  const std::string name = checked_tile_name(*a.value("--as"));
  // Without --force an existing tile stops the command here, before anything is written.
  if (!a.has("--force") && tile_file_exists(tool.files, name)) {
    throw WorkError(name + ".mox: exists already; --force replaces it (the old one is kept)");
  }
  // The palette it was painted in; for a recovery file without one of the
  // library's, that of a record dropped while the tile's file was away.
  const int palette = f.recovery.palette_number >= kFirstPaletteNumber &&
                              f.recovery.palette_number <= kLastPaletteNumber
                          ? f.recovery.palette_number
                          : PalettesBefore(tool.files).of(name).value_or(kFirstPaletteNumber);
  // The tile file goes first and the catalogue second: if writing the tile throws, the catalogue
  // gets no entry for a picture that was not written.
  write_tile(tool.files, find_tile_file(tool.files, name), tile->pixels);
  add_to_catalogue(tool.files, name, palette);
  tool.report() << name << ": slot " << slot << " of " << local_minute(f.recovery.written_at)
                << ", palette " << palette << '\n';
}

// Puts the kept colours back under the palette number they came from. A number outside the
// library's range has no palette to write to and is refused, whereas recover_tile falls back to
// another number in that case.
void recover_palette(Tool& tool, const RecoveryFile& f) {
  const int n = f.recovery.palette_number;
  if (n < kFirstPaletteNumber || n > kLastPaletteNumber) {
    throw WorkError(f.file.filename().string() + ": palette " + std::to_string(n) +
                    " is not in the library's range");
  }
  // This has to come before write_palette, since the version is meant to hold the colours that the
  // next line replaces.
  keep_palette_version(tool.files, n);
  write_palette(tool.files, n, f.recovery.palette);
  tool.report() << "palette " << n << ": the colours of " << local_minute(f.recovery.written_at)
                << '\n';
}

// Checks the combination of options and picks the path. The list is held in a local here because
// chosen() hands out references into it.
void run_recover(Tool& tool, const Arguments& a) {
  const std::vector<RecoveryFile> found = list_recoveries(tool.files.dir());
  if (a.words.size() > 1) throw UsageError("recover takes one slot number");
  const bool palette = a.has("--palette"), discard = a.has("--discard");
  // Drawing is settled first and returns at once, so a call with --png never restores or removes
  // anything.
  if (a.value("--png")) {
    if (!a.words.empty() || palette || discard || a.has("--as")) {
      throw UsageError("--png only draws; it goes with --from N alone");
    }
    return draw_slots(tool, chosen(found, a), a);
  }
  // With neither a slot nor an action the command only lists. An --as or --force in such a call
  // means that the slot number was left out, so it is an error and not ignored.
  if (a.words.empty() && !palette && !discard) {
    if (a.has("--as") || a.has("--force")) throw UsageError("--as goes with a slot number");
    return list(tool, found);
  }
  const RecoveryFile& f = chosen(found, a);
  if (!a.words.empty()) recover_tile(tool, f, a);
  if (palette) recover_palette(tool, f);
  // Removal comes last on purpose: recover_tile and recover_palette throw when they fail, which
  // leaves this step unreached and the recovery file in place for another try.
  if (discard) {
    std::error_code ec;
    // remove() returns false without an error code when the file is already gone, and that counts
    // as success; only false together with an error code is a failure.
    if (!std::filesystem::remove(f.file, ec) && ec) {
      throw WorkError(f.file.string() + ": cannot remove: " + ec.message());
    }
    tool.report() << "recovery file of " << local_minute(f.recovery.written_at) << " removed\n";
  }
}

}  // namespace

const Command kRecoverCommand = {
    "recover",
    "[SLOT --as NAME]",
    "unsaved tiles an editor kept, back as tiles",
    "Usage: moxtool recover\n"
    "       moxtool recover SLOT --as NAME [--force] [--from N]\n"
    "       moxtool recover --palette | --discard [--from N]\n"
    "       moxtool recover --png FILE [--from N] [--scale K]\n"
    "An editor keeps its unsaved work in .mox-recovery/ of the working\n"
    "directory: every slot whose picture differs from what was last loaded or\n"
    "saved there, with the slots' names and the palette on display. It writes\n"
    "the file when it ends in any way, and a few seconds after each change\n"
    "while it runs, so that a crash or a kill loses at most those seconds; an\n"
    "editor that ends with nothing unsaved leaves none. Without arguments this\n"
    "lists the recovery files, newest first, and the slots each holds. SLOT\n"
    "--as NAME writes that slot's picture as the tile NAME, catalogued with the\n"
    "palette it was painted in; --palette writes the kept colours into that\n"
    "palette; --discard removes the recovery file; --png FILE draws its slots\n"
    "side by side, each labelled with its slot number and name.\n",
    kOptions,
    run_recover};

}  // namespace mox::tool
