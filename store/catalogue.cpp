#include "store/catalogue.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "formats/catalogue.h"
#include "model/editor.h"

namespace mox {

namespace {

// Keeps the records whose tile file opens, in their order, and shows each
// verdict over the last one on the current text row.
std::vector<CatalogueRecord> surviving_records(Editor& e,
                                               const std::vector<CatalogueRecord>& records) {
  std::vector<CatalogueRecord> kept;
  kept.reserve(records.size());
  for (const CatalogueRecord& r : records) {
    const bool found = record_tile_exists(e.files, r);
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
void clean_catalogue(Editor& e) {
  const std::vector<CatalogueRecord> kept = surviving_records(e, read_catalogue(e.files));
  e.files.write_fresh(kNewCatalogueFile, records_bytes(kept));
  try {
    e.files.rename(kNewCatalogueFile, kCatalogueFile);
  } catch (const std::runtime_error&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
}

}  // namespace

void rebuild_catalogue(Editor& e) {
  e.backend.text_clear();
  e.backend.text_write_line("Rebuilding Index.....");
  if (!e.files.opens_for_reading(kCatalogueFile)) return;
  // A catalogue that cannot be read or replaced stays as it is, listing
  // what it listed; the editor starts all the same.
  // Memory running out on a monstrous file counts as such a failure too.
  try {
    clean_catalogue(e);
  } catch (const std::runtime_error&) {
  } catch (const std::bad_alloc&) {
  }
  e.backend.text_write_line("");
  e.backend.text_write_line("Sorting Index.....");
  try {
    sort_catalogue(e.files);
  } catch (const std::runtime_error&) {
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace mox
