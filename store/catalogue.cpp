#include "store/catalogue.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "formats/catalogue.h"
#include "formats/dropped_records.h"
#include "model/editor.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/versions.h"

namespace mox {

namespace {

// The catalogue is read this many records at a time, so that the rebuild
// holds a few megabytes whatever the file's size.
constexpr size_t kRecordsAtOnce = 1 << 16;
// Past this many records that hold no name at all (zeros, control bytes:
// a truncated or overwritten file) the catalogue counts as damaged: one
// line for all of them instead of one each.
constexpr uint64_t kMostNamelessShown = 100;

// A name field of printable characters; a save never writes other bytes.
bool holds_a_name(const CatalogueRecord& r) {
  for (size_t k = 0; k < kNameFieldBytes; ++k) {
    if (r[k] < 0x20 || r[k] > 0x7E) return false;
  }
  return true;
}

struct Survivors {
  std::vector<CatalogueRecord> kept;
  std::vector<CatalogueRecord> dropped;  // named ones whose tile file is gone
  uint64_t nameless = 0;
};

// Shows the verdict over the last one on the current text row; one text
// for all, so that a long catalogue allocates nothing per record.
void show_verdict(Editor& e, std::string& verdict, const CatalogueRecord& r, bool found) {
  verdict.assign(r.begin(), r.begin() + kNameFieldBytes);
  verdict += found ? " = found     " : " = Deleted!!!      ";
  e.backend.text_column_one();
  e.backend.text_write(verdict);
}

// Keeps the records whose tile file is in the directory, in their order,
// reading the catalogue piece by piece. The directory is listed once for
// all records.
Survivors surviving_records(Editor& e, const DirectoryIndex& directory) {
  std::FILE* f = open_regular_for_reading(e.files.path(kCatalogueFile));
  if (!f) throw FileError(std::string("cannot read ") + kCatalogueFile);
  Survivors out;
  std::string verdict;
  std::vector<CatalogueRecord> piece(kRecordsAtOnce), named;
  named.reserve(kRecordsAtOnce);
  for (;;) {
    const size_t n = std::fread(piece.data(), kRecordBytes, kRecordsAtOnce, f);
    named.clear();
    for (size_t k = 0; k < n; ++k) {
      if (holds_a_name(piece[k])) named.push_back(piece[k]);
    }
    const std::vector<bool> found = records_with_tiles(directory, named);
    size_t next_named = 0;
    for (size_t k = 0; k < n; ++k) {
      if (!holds_a_name(piece[k])) {
        if (++out.nameless <= kMostNamelessShown) show_verdict(e, verdict, piece[k], false);
        continue;
      }
      const bool kept = found[next_named++];
      (kept ? out.kept : out.dropped).push_back(piece[k]);
      // Only the newest dropped ones are kept in the end (kMaxDroppedRecords).
      if (out.dropped.size() == 2 * kMaxDroppedRecords) {
        out.dropped.erase(out.dropped.begin(), out.dropped.begin() + kMaxDroppedRecords);
      }
      show_verdict(e, verdict, piece[k], kept);
    }
    if (n < kRecordsAtOnce) break;
  }
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw FileError(std::string("cannot read ") + kCatalogueFile);
  return out;
}

// The cleaned copy goes into "newidx.dat", emptied first, and one rename
// puts it in the old catalogue's place: until that rename "moxidx.dat" is
// untouched, and after it the new one is complete. The directory is listed
// under the lock, so a tile saved by another program before its record
// went in is in the listing; `listed` keeps the listing. A damaged
// catalogue is kept as a version before it goes; returns how many of its
// records held no name past those shown, 0 for a sound one.
uint64_t clean_catalogue(Editor& e, const CatalogueLock&, std::optional<DirectoryIndex>& listed) {
  listed.emplace(list_directory(e.files.dir()));
  const Survivors survivors = surviving_records(e, *listed);
  const bool damaged = survivors.nameless > kMostNamelessShown;
  e.files.write_fresh(kNewCatalogueFile, records_bytes(survivors.kept));
  // The dropped records' palette numbers are kept before the catalogue
  // forgets them; a failure here leaves the old catalogue too.
  try {
    keep_dropped_records(e.files, survivors.dropped);
  } catch (const FileError&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
  try {
    if (damaged) keep_version(e.files.dir(), kCatalogueFile, kCatalogueFile, TotalBound::Later);
    e.files.rename(kNewCatalogueFile, kCatalogueFile);
  } catch (const FileError&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
  return damaged ? survivors.nameless : 0;
}

// Runs one step of the upkeep. A step that fails (the catalogue cannot be
// read or written, another program holds it too long, memory runs out on a
// monstrous file) says so in a line of its own, with the reason, and the
// start-up goes on.
// With `end_row` the verdicts' row is ended first.
template <typename Step>
bool attempt(Editor& e, const char* outcome, bool end_row, Step step) {
  std::string reason;
  try {
    step();
    return true;
  } catch (const FileError& error) {
    reason = error.what();
  } catch (const std::bad_alloc&) {
    reason = "not enough memory";
  }
  if (end_row) e.backend.text_write_line("");
  e.backend.text_write_line(std::string("Index left ") + outcome + ": " + reason);
  return false;
}

}  // namespace

// The rebuild and the sort are one span under the catalogue's lock, so that
// a record another program adds meanwhile waits for the new catalogue and
// goes into it. When the cleaned copy cannot take the old one's place, the
// old one stays as it was, unsorted too, and the line after the verdicts
// says so: the records shown as deleted are in fact kept.
namespace {

void rebuild(Editor& e, std::optional<DirectoryIndex>& listed) {
  e.backend.text_clear();
  e.backend.text_write_line("Rebuilding Index.....");
  if (!e.files.opens_for_reading(kCatalogueFile)) return;
  std::optional<CatalogueLock> held;
  if (!attempt(e, "unchanged", false, [&] { held.emplace(e.files); })) return;
  uint64_t nameless = 0;
  if (!attempt(e, "unchanged", true, [&] { nameless = clean_catalogue(e, *held, listed); })) {
    return;
  }
  e.backend.text_write_line("");
  if (nameless > 0) {
    e.backend.text_write_line(
        std::string(kCatalogueFile) + " was damaged: " + std::to_string(nameless) +
        " records held no name; it is kept in " + kVersionsFolder + "/" + kCatalogueFile);
  }
  e.backend.text_write_line("Sorting Index.....");
  attempt(e, "unsorted", false, [&] { sort_catalogue(e.files, *held); });
}

}  // namespace

void rebuild_catalogue(Editor& e) {
  std::optional<DirectoryIndex> listed;
  rebuild(e, listed);
}

// Listing a directory of many tiles takes longer than anything else here,
// so the rebuild's listing serves the clean-up too. The names it holds are
// only candidates: each is locked before it goes, so one that a running
// program has renamed into place since stays.
void tidy_working_directory(Editor& e) {
  std::optional<DirectoryIndex> listed;
  rebuild(e, listed);
  if (listed) {
    remove_abandoned_replacements(e.files.dir(), listed->entries());
  } else {
    remove_abandoned_replacements(e.files.dir());
  }
}

}  // namespace mox
