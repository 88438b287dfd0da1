#include "store/catalogue.h"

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
#include "platform/replace_file.h"

namespace mox {

namespace {

// Keeps the records whose tile file is in the directory, in their order,
// and shows each verdict over the last one on the current text row. The
// directory is listed once for all records. The others go to `dropped`.
std::vector<CatalogueRecord> surviving_records(Editor& e, const DirectoryIndex& directory,
                                               const std::vector<CatalogueRecord>& records,
                                               std::vector<CatalogueRecord>& dropped) {
  std::vector<CatalogueRecord> kept;
  const std::vector<bool> found_tiles = records_with_tiles(directory, records);
  kept.reserve(records.size());
  // One text for all verdicts, so that a long catalogue costs no memory
  // allocation for each record.
  std::string verdict;
  for (size_t k = 0; k < records.size(); ++k) {
    const CatalogueRecord& r = records[k];
    const bool found = found_tiles[k];
    (found ? kept : dropped).push_back(r);
    verdict.assign(r.begin(), r.begin() + kNameFieldBytes);
    verdict += found ? " = found     " : " = Deleted!!!      ";
    e.backend.text_column_one();
    e.backend.text_write(verdict);
  }
  return kept;
}

// The cleaned copy goes into "newidx.dat", emptied first, and one rename
// puts it in the old catalogue's place: until that rename "moxidx.dat" is
// untouched, and after it the new one is complete. The directory is listed
// under the lock, so a tile saved by another program before its record
// went in is in the listing; `listed` keeps the listing.
void clean_catalogue(Editor& e, const CatalogueLock&, std::optional<DirectoryIndex>& listed) {
  listed.emplace(list_directory(e.files.dir()));
  std::vector<CatalogueRecord> dropped;
  const std::vector<CatalogueRecord> kept =
      surviving_records(e, *listed, read_catalogue_records(e.files), dropped);
  e.files.write_fresh(kNewCatalogueFile, records_bytes(kept));
  // The dropped records' palette numbers are kept before the catalogue
  // forgets them; a failure here leaves the old catalogue too.
  try {
    keep_dropped_records(e.files, dropped);
  } catch (const FileError&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
  try {
    e.files.rename(kNewCatalogueFile, kCatalogueFile);
  } catch (const FileError&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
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
  if (!attempt(e, "unchanged", true, [&] { clean_catalogue(e, *held, listed); })) return;
  e.backend.text_write_line("");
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
