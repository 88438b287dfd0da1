#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mox {

// One name in a directory, and whether it is a regular file (a link counts
// as what it points to).
struct DirectoryEntry {
  std::string name;
  bool regular = false;
};

// Every name in the directory but "." and "..", read in one pass. The kind
// of an entry comes with the listing on the usual file systems; only links
// and entries of unknown kind take a status query. (Sizes would take one
// for every file, several times the cost of the listing itself.) Throws
// FileError when the directory cannot be read.
std::vector<DirectoryEntry> list_directory(const std::filesystem::path& dir);

// Whether two names are equal when the case of ASCII letters is ignored.
bool names_equal_ignoring_case(const std::string& a, const std::string& b);

// The entry that stands for a name: the entry of that very name, else the
// first in byte order whose name equals it ignoring case; null when none.
const DirectoryEntry* find_entry(const std::vector<DirectoryEntry>& entries,
                                 const std::string& name);

// The same look-up for many names at once, against one listing. Two open
// hash tables of entry numbers, one by the name and one by the name with
// its letters folded to lower case, so that a listing of many thousands of
// names is indexed with three allocations. The second is made at the first
// name that is not there as it stands: a start-up whose tiles are all
// there never needs it.
class DirectoryIndex {
 public:
  explicit DirectoryIndex(std::vector<DirectoryEntry> entries);
  const DirectoryEntry* find(const std::string& name) const;
  // find() for each name. The names are looked up a block at a time, the
  // table slots and entries of a block fetched ahead together: in a long
  // listing each look-up waits for memory twice, and so the waits overlap.
  std::vector<const DirectoryEntry*> find_all(const std::vector<std::string>& names) const;
  const std::vector<DirectoryEntry>& entries() const { return entries_; }

 private:
  // Slots hold an entry number plus one; 0 is an empty slot.
  size_t exact_slot(const std::string& name) const;
  size_t folded_slot(const std::string& name) const;
  void index_folded() const;

  std::vector<DirectoryEntry> entries_;
  std::vector<uint32_t> exact_;
  mutable std::vector<uint32_t> folded_;  // the first name in byte order of each folding
  size_t mask_ = 0;
};

}  // namespace mox
