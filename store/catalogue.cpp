#include "store/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "model/editor.h"
#include "store/tile_file.h"

namespace mox {

namespace {

using Record = std::array<uint8_t, kRecordBytes>;

std::vector<Record> whole_records(const std::vector<uint8_t>& bytes) {
  std::vector<Record> records(bytes.size() / kRecordBytes);
  for (size_t k = 0; k < records.size(); ++k) {
    std::memcpy(records[k].data(), bytes.data() + k * kRecordBytes, kRecordBytes);
  }
  return records;
}

std::vector<uint8_t> record_bytes(const std::vector<Record>& records) {
  std::vector<uint8_t> bytes(records.size() * kRecordBytes);
  for (size_t k = 0; k < records.size(); ++k) {
    std::memcpy(bytes.data() + k * kRecordBytes, records[k].data(), kRecordBytes);
  }
  return bytes;
}

bool name_before(const Record& a, const Record& b) {
  return std::memcmp(a.data(), b.data(), kNameFieldBytes) < 0;
}

// Keeps the records whose tile file opens, in their order, and shows each
// verdict over the last one on the current text row.
std::vector<Record> surviving_records(Editor& e, const std::vector<Record>& records) {
  std::vector<Record> kept;
  kept.reserve(records.size());
  for (const Record& r : records) {
    const std::string file = tile_file_name(e, record_name(r));
    const bool found = !file.empty() && e.files.opens_for_reading(file);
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
  const std::vector<Record> kept =
      surviving_records(e, whole_records(e.files.read_whole(kCatalogueFile)));
  e.files.write_fresh(kNewCatalogueFile, record_bytes(kept));
  try {
    e.files.rename(kNewCatalogueFile, kCatalogueFile);
  } catch (const std::runtime_error&) {
    std::error_code ec;
    std::filesystem::remove(e.files.path(kNewCatalogueFile), ec);
    throw;
  }
}

}  // namespace

std::string record_name(std::span<const uint8_t> record) {
  size_t end = std::min(record.size(), kNameFieldBytes);
  while (end > 0 && record[end - 1] == ' ') --end;
  return std::string(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(end));
}

int record_palette(std::span<const uint8_t> record) {
  if (record.size() < kRecordBytes) return 0;
  return static_cast<int16_t>(record[8] | (record[9] << 8));
}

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
    sort_catalogue(e);
  } catch (const std::runtime_error&) {
  } catch (const std::bad_alloc&) {
  }
}

// The order is the one an exchange sort of neighbouring records gives,
// which moves a record only past a strictly greater name: a stable sort by
// the name field. Done in memory, so a catalogue of many thousands of tiles
// with a new name at its end sorts at once.
void sort_catalogue(Editor& e) {
  const std::vector<uint8_t> bytes = e.files.read_whole(kCatalogueFile);
  std::vector<Record> records = whole_records(bytes);
  if (std::is_sorted(records.begin(), records.end(), name_before)) return;
  std::stable_sort(records.begin(), records.end(), name_before);
  std::vector<uint8_t> sorted = record_bytes(records);
  // A trailing piece of a record is no record and stays where it was.
  sorted.insert(sorted.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sorted.size()),
                bytes.end());
  e.files.write_whole(kCatalogueFile, sorted);
}

void catalogue_add(Editor& e, const std::string& name, int palette) {
  Record key;
  key.fill(' ');
  std::memcpy(key.data(), name.data(), std::min(name.size(), kNameFieldBytes));
  const uint16_t word = static_cast<uint16_t>(palette);
  key[8] = static_cast<uint8_t>(word & 0xFF);
  key[9] = static_cast<uint8_t>(word >> 8);

  RecordFile catalogue(e.files, kCatalogueFile, kRecordBytes);
  Record r;
  int n = 1;
  while (catalogue.read(n, r)) {
    if (std::memcmp(r.data(), key.data(), kNameFieldBytes) == 0) break;
    ++n;
  }
  // Either the listed name's own place, or the first place past the end.
  catalogue.write(n, key);
}

}  // namespace mox
