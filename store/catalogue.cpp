#include "store/catalogue.h"

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "formats/catalogue.h"
#include "model/editor.h"
#include "platform/directory.h"

namespace mox {

namespace {

// Keeps the records whose tile file is in the directory, in their order,
// and shows each verdict over the last one on the current text row. The
// directory is listed once for all records.
std::vector<CatalogueRecord> surviving_records(Editor& e,
                                               const std::vector<CatalogueRecord>& records) {
  const DirectoryIndex directory(list_directory(e.files.dir()));
  std::vector<CatalogueRecord> kept;
  kept.reserve(records.size());
  for (const CatalogueRecord& r : records) {
    const bool found = record_tile_exists(directory, r);
    if (found) kept.push_back(r);
    const std::string field(r.begin(), r.begin() + kNameFieldBytes);
    e.backend.text_column_one();
    e.backend.text_write(field + (found ? " = found     " : " = Deleted!!!      "));
  }
  return kept;
}

// The cleaned copy goes into "newidx.dat", emptied first, and one rename
// puts it in the old catalogue's place: until that rename "moxidx.dat" is
// untouched, and after it the new one is complete.
void clean_catalogue(Editor& e, const CatalogueLock&) {
  const std::vector<CatalogueRecord> kept = surviving_records(e, read_catalogue(e.files));
  e.files.write_fresh(kNewCatalogueFile, records_bytes(kept));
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
void rebuild_catalogue(Editor& e) {
  e.backend.text_clear();
  e.backend.text_write_line("Rebuilding Index.....");
  if (!e.files.opens_for_reading(kCatalogueFile)) return;
  std::optional<CatalogueLock> held;
  if (!attempt(e, "unchanged", false, [&] { held.emplace(e.files); })) return;
  if (!attempt(e, "unchanged", true, [&] { clean_catalogue(e, *held); })) return;
  e.backend.text_write_line("");
  e.backend.text_write_line("Sorting Index.....");
  attempt(e, "unsorted", false, [&] { sort_catalogue(e.files, *held); });
}

}  // namespace mox
