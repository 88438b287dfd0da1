#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/directory.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace mox {

// The tile catalogue "moxidx.dat": 10-byte records of an 8-byte name padded
// with spaces and a little-endian palette number, numbered from 1. A
// trailing piece shorter than a record is not a record.
inline constexpr const char* kCatalogueFile = "moxidx.dat";
// Where the start-up's cleaned copy is written before it replaces the
// catalogue.
inline constexpr const char* kNewCatalogueFile = "newidx.dat";
constexpr size_t kRecordBytes = 10;
constexpr size_t kNameFieldBytes = 8;
using CatalogueRecord = std::array<uint8_t, kRecordBytes>;

// The record for a name (cut to 8 bytes, padded with spaces) and a palette
// number (kept as a 16-bit word).
CatalogueRecord format_record(const std::string& name, int palette);
// The record's name field without its trailing spaces, and its palette
// number (a signed word; 0 for a piece shorter than a record).
std::string record_name(std::span<const uint8_t> record);
int record_palette(std::span<const uint8_t> record);

// The whole records of a catalogue's bytes, and the bytes of records.
std::vector<CatalogueRecord> parse_records(std::span<const uint8_t> bytes);
std::vector<uint8_t> records_bytes(const std::vector<CatalogueRecord>& records);
// All whole records of the catalogue. Throws FileError when it cannot be
// read.
std::vector<CatalogueRecord> read_catalogue_records(const Files& files);

// Both programs (and moxtool) may work on one directory side by side. Every
// read, change and write back of the catalogue holds this lock file
// exclusively for its whole span; a browser holds it shared while it reads
// a record. The file stays in the directory.
inline constexpr const char* kCatalogueLockFile = ".moxidx.lock";

// The catalogue's lock, held from construction to destruction. Throws
// FileError when another program holds it for longer than
// FileLock::kPatience.
class CatalogueLock {
 public:
  explicit CatalogueLock(const Files& files, FileLock::Kind kind = FileLock::Kind::Exclusive);

 private:
  FileLock lock_;
};

// The start-up's check of a record: whether the tile file its name stands
// for (find_tile_file) opens for reading.
bool record_tile_exists(const Files& files, std::span<const uint8_t> record);
// The same against one listing of the directory, made once for all
// records: whether the name stands for a regular file there.
bool record_tile_exists(const DirectoryIndex& directory, std::span<const uint8_t> record);
// That check for every record at once, the look-ups overlapping (see
// DirectoryIndex::find_all): several times quicker on a long catalogue.
std::vector<bool> records_with_tiles(const DirectoryIndex& directory,
                                     const std::vector<CatalogueRecord>& records);

// Whether record a's name field comes before b's: by raw bytes.
bool name_before(const CatalogueRecord& a, const CatalogueRecord& b);
// Puts the records in ascending order of their name fields' raw bytes;
// equal names keep their order. Returns whether the order changed.
bool sort_records(std::vector<CatalogueRecord>& records);
// Sorts the catalogue file so. A trailing piece of a record stays at the
// end. The file is rewritten (whole, through a temporary file) only when
// the order changes. Throws FileError when it cannot be read or written.
// The first form takes the catalogue's lock for itself; the second runs
// within a span that already holds it.
void sort_catalogue(const Files& files);
void sort_catalogue(const Files& files, const CatalogueLock& held);

// The name's record gets the palette number in its place, or a new record
// is added at the end; the catalogue is created when missing. Holds the
// catalogue's lock meanwhile. Throws FileError when the catalogue fails.
void catalogue_add(const Files& files, const std::string& name, int palette);

// The same for many names in one span of the lock, held from construction
// to destruction: the catalogue is read once, and each set() then writes
// one record, in its place (the first of the name) or at the end, at once.
class CatalogueUpdate {
 public:
  explicit CatalogueUpdate(const Files& files);
  void set(const std::string& name, int palette);
  // The same for many names: those listed in their places, the others
  // appended together in one write.
  void set_all(std::span<const std::pair<std::string, int>> names);

 private:
  CatalogueLock lock_;
  RecordFile file_;
  std::unordered_map<std::string, int> places_;  // name field -> record number
  int next_ = 1;                                 // the first place past the end
};

}  // namespace mox
