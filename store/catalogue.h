#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace mox {

struct Editor;

// The tile catalogue "moxidx.dat": 10-byte records of an 8-byte space-padded
// name and a little-endian palette number, numbered from 1. A trailing
// piece shorter than a record is not a record.
inline constexpr const char* kCatalogueFile = "moxidx.dat";
inline constexpr const char* kNewCatalogueFile = "newidx.dat";
constexpr size_t kRecordBytes = 10;
constexpr size_t kNameFieldBytes = 8;

// The record's name field without its trailing spaces, and its palette
// number.
std::string record_name(std::span<const uint8_t> record);
int record_palette(std::span<const uint8_t> record);

// Start-up, on the text screen: drops entries whose tile file is gone and
// sorts the rest by name. Nothing that fails here stops the start-up, and
// the catalogue is replaced only by a complete new one.
void rebuild_catalogue(Editor& e);
// Ascending by the raw bytes of the name field; equal names keep their
// order. The file is rewritten only when the order changes.
void sort_catalogue(Editor& e);
// The name's record gets the palette number in its place, or a new record
// is added at the end. Throws FileError when the catalogue fails.
void catalogue_add(Editor& e, const std::string& name, int palette);

}  // namespace mox
