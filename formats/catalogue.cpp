/*
 * Turns catalogue bytes into fixed-size records and back, tells which records have a tile file,
 * and sorts, adds or changes records on disk. Sorting works on a copy of the whole file in memory
 * and writes the whole file back, while CatalogueUpdate writes single records through its map from
 * name field to record number. Both take a CatalogueLock before the first read and keep it past
 * the last write, so that no other holder changes the file in between. read_catalogue_records
 * takes no lock itself.
 */
#include "formats/catalogue.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "formats/tile_file.h"

namespace mox {

CatalogueRecord format_record(const std::string& name, int palette) {
  CatalogueRecord r;
  r.fill(' ');
  std::memcpy(r.data(), name.data(), std::min(name.size(), kNameFieldBytes));
  // The low byte goes first: 300 (0x012C) is stored as 2C 01, and -1 as FF FF.
  const uint16_t word = static_cast<uint16_t>(palette);
  r[8] = static_cast<uint8_t>(word & 0xFF);
  r[9] = static_cast<uint8_t>(word >> 8);
  return r;
}

std::string record_name(std::span<const uint8_t> record) {
  // A field of spaces alone gives an empty name; spaces inside a name stay.
  size_t end = std::min(record.size(), kNameFieldBytes);
  while (end > 0 && record[end - 1] == ' ') --end;
  return std::string(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(end));
}

int record_palette(std::span<const uint8_t> record) {
  if (record.size() < kRecordBytes) return 0;
  // The signed cast brings negative numbers back: FF FF is 65535 before it and -1 after.
  return static_cast<int16_t>(record[8] | (record[9] << 8));
}

std::vector<CatalogueRecord> parse_records(std::span<const uint8_t> bytes) {
  // The division drops a trailing piece: 25 bytes give two records.
  std::vector<CatalogueRecord> records(bytes.size() / kRecordBytes);
  for (size_t k = 0; k < records.size(); ++k) {
    std::memcpy(records[k].data(), bytes.data() + k * kRecordBytes, kRecordBytes);
  }
  return records;
}

std::vector<uint8_t> records_bytes(const std::vector<CatalogueRecord>& records) {
  std::vector<uint8_t> bytes(records.size() * kRecordBytes);
  for (size_t k = 0; k < records.size(); ++k) {
    std::memcpy(bytes.data() + k * kRecordBytes, records[k].data(), kRecordBytes);
  }
  return bytes;
}

std::vector<CatalogueRecord> read_catalogue_records(const Files& files) {
  return parse_records(files.read_whole(kCatalogueFile));
}

CatalogueLock::CatalogueLock(const Files& files, FileLock::Kind kind)
    : lock_(files, kCatalogueLockFile, kind, FileLock::kPatience, "the catalogue") {}

bool record_tile_exists(const Files& files, std::span<const uint8_t> record) {
  const std::string file = find_tile_file(files, record_name(record));
  return !file.empty() && files.opens_for_reading(file);
}

bool record_tile_exists(const DirectoryIndex& directory, std::span<const uint8_t> record) {
  const std::string file = tile_file_name(record_name(record));
  if (file.empty()) return false;
  const DirectoryEntry* entry = directory.find(file);
  return entry != nullptr && entry->regular;
}

std::vector<bool> records_with_tiles(const DirectoryIndex& directory,
                                     const std::vector<CatalogueRecord>& records) {
  std::vector<std::string> files;
  files.reserve(records.size());
  // Names that give no file stay in the list as empty strings, so that files, entries and records
  // share one index.
  for (const CatalogueRecord& r : records) files.push_back(tile_file_name(record_name(r)));
  const std::vector<const DirectoryEntry*> entries = directory.find_all(files);
  std::vector<bool> found(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    found[k] = !files[k].empty() && entries[k] != nullptr && entries[k]->regular;
  }
  return found;
}

bool name_before(const CatalogueRecord& a, const CatalogueRecord& b) {
  return std::memcmp(a.data(), b.data(), kNameFieldBytes) < 0;
}

bool sort_records(std::vector<CatalogueRecord>& records) {
  // name_before is strict, so neighbours with equal names count as sorted and cause no rewrite.
  if (std::is_sorted(records.begin(), records.end(), name_before)) return false;
  std::stable_sort(records.begin(), records.end(), name_before);
  return true;
}

// The order is the one an exchange sort of neighbouring records gives,
// which moves a record only past a strictly greater name: a stable sort by
// the name field. Done in memory, so a catalogue of many thousands of tiles
// with a new name at its end sorts at once.
void sort_catalogue(const Files& files) {
  const CatalogueLock held(files);
  sort_catalogue(files, held);
}

// The unnamed lock argument makes the caller hold a lock; nothing is locked again here.
void sort_catalogue(const Files& files, const CatalogueLock&) {
  const std::vector<uint8_t> bytes = files.read_whole(kCatalogueFile);
  std::vector<CatalogueRecord> records = parse_records(bytes);
  if (!sort_records(records)) return;
  // Of 25 bytes, 20 are sorted here and bytes 20 to 24 follow them unchanged.
  std::vector<uint8_t> sorted = records_bytes(records);
  // A trailing piece of a record is no record and stays where it was.
  sorted.insert(sorted.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sorted.size()),
                bytes.end());
  files.write_whole(kCatalogueFile, sorted);
}

void catalogue_add(const Files& files, const std::string& name, int palette) {
  // The temporary lives to the end of the statement, so one span of the lock covers both the read
  // and the write.
  CatalogueUpdate(files).set(name, palette);
}

CatalogueUpdate::CatalogueUpdate(const Files& files)
    : lock_(files), file_(files, kCatalogueFile, kRecordBytes) {
  const std::vector<CatalogueRecord> records = parse_records(files.read_whole(kCatalogueFile));
  places_.reserve(records.size());
  for (const CatalogueRecord& r : records) {
    // emplace leaves a name already listed alone, so a duplicate keeps its first place, yet next_
    // still moves on and stays in step with the file.
    places_.emplace(std::string(r.begin(), r.begin() + kNameFieldBytes), next_++);
  }
}

void CatalogueUpdate::set_all(std::span<const std::pair<std::string, int>> names) {
  std::vector<uint8_t> appended;
  // Numbers from here on belong to this call's new records, which are not in the file until the
  // final write.
  const int first = next_;
  for (const auto& [name, palette] : names) {
    const CatalogueRecord record = format_record(name, palette);
    std::string field(record.begin(), record.begin() + kNameFieldBytes);
    if (const auto at = places_.find(field); at != places_.end()) {
      if (at->second < first) {
        file_.write(at->second, record);
      } else {
        // A new name given twice is changed in the buffer: with first at 6, the record numbered 7
        // starts at byte 10. The last palette given wins.
        std::copy(record.begin(), record.end(),
                  appended.begin() + static_cast<ptrdiff_t>((at->second - first) * kRecordBytes));
      }
      continue;
    }
    appended.insert(appended.end(), record.begin(), record.end());
    places_.emplace(std::move(field), next_++);
  }
  file_.write_run(first, appended);
}

void CatalogueUpdate::set(const std::string& name, int palette) {
  const CatalogueRecord record = format_record(name, palette);
  // Either the listed name's own place, or the first place past the end
  // (over a trailing piece of a record, if any).
  std::string field(record.begin(), record.begin() + kNameFieldBytes);
  if (const auto at = places_.find(field); at != places_.end()) {
    file_.write(at->second, record);
    return;
  }
  // The write comes before the map entry: if it throws, neither places_ nor next_ counts the
  // record.
  file_.write(next_, record);
  places_.emplace(std::move(field), next_++);
}

}  // namespace mox
