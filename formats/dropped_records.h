#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "formats/catalogue.h"
#include "platform/files.h"

namespace mox {

// The records the start-up's rebuild dropped because their tile file could
// not be opened, kept in the versions folder so that a tile moved away for
// a while gets its palette number back when it returns (moxtool add, list,
// recover, versions --restore). The catalogue's record layout; one record
// a name, the newest drop's, the newest last.
inline constexpr const char* kDroppedRecordsFile = "dropped-records.dat";
// Past this many names the oldest are forgotten.
constexpr size_t kMaxDroppedRecords = 65536;

// Adds the records to those kept. Throws FileError.
void keep_dropped_records(const Files& files, std::span<const CatalogueRecord> dropped);

// Each name's palette number when its record was dropped; none when
// nothing was ever dropped or the file cannot be read.
std::unordered_map<std::string, int> dropped_palettes(const Files& files);

}  // namespace mox
