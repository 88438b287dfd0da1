/*
 * Keeps the records of dropped tiles in a bounded file inside the versions folder, and gives their
 * palette numbers back by name. Each new drop is merged with the records already kept, then the
 * whole file is replaced. A file that is missing or cannot be read counts as holding no records.
 */
#include "formats/dropped_records.h"

#include <system_error>
#include <vector>

#include "platform/replace_file.h"
#include "platform/versions.h"

namespace mox {

namespace {

std::vector<CatalogueRecord> kept_records(const Files& files) {
  const Files versions(files.path(kVersionsFolder));
  if (!versions.opens_for_reading(kDroppedRecordsFile)) return {};
  try {
    return parse_records(
        versions.read_start(kDroppedRecordsFile, kMaxDroppedRecords * kRecordBytes));
  } catch (const FileError&) {
    return {};
  }
}

}  // namespace

void keep_dropped_records(const Files& files, std::span<const CatalogueRecord> dropped) {
  if (dropped.empty()) return;
  const auto name_of = [](const CatalogueRecord& r) {
    return std::string(r.begin(), r.begin() + kNameFieldBytes);
  };
  // The newest drop of each name, at the end.
  std::unordered_map<std::string, size_t> last;
  // Later drops overwrite earlier ones: for A, B, A the map holds 2 for A and 1 for B, so B and
  // then the second A are appended.
  for (size_t k = 0; k < dropped.size(); ++k) last[name_of(dropped[k])] = k;
  std::vector<CatalogueRecord> records;
  for (const CatalogueRecord& r : kept_records(files)) {
    if (!last.contains(name_of(r))) records.push_back(r);
  }
  for (size_t k = 0; k < dropped.size(); ++k) {
    if (last[name_of(dropped[k])] == k) records.push_back(dropped[k]);
  }
  if (records.size() > kMaxDroppedRecords) {
    // The oldest stand first, so the surplus is cut from the front.
    records.erase(records.begin(), records.end() - kMaxDroppedRecords);
  }
  const std::filesystem::path folder = files.path(kVersionsFolder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is no error.
  if (ec) throw FileError(folder.string() + ": cannot make the folder: " + ec.message());
  replace_file(folder, kDroppedRecordsFile, records_bytes(records));
}

std::unordered_map<std::string, int> dropped_palettes(const Files& files) {
  std::unordered_map<std::string, int> palettes;
  for (const CatalogueRecord& r : kept_records(files)) {
    palettes[record_name(r)] = record_palette(r);
  }
  return palettes;
}

}  // namespace mox
