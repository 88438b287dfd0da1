#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/file_error.h"

namespace mox {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the name's bytes, or over them with letters folded to lower
// case (names equal ignoring case then hash alike).
size_t name_hash(const std::string& name, bool fold) {
  uint64_t h = 14695981039346656037u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(fold ? ascii_lower(c) : c);
    h *= 1099511628211u;
  }
  return static_cast<size_t>(h ^ (h >> 32));
}

// How far ahead the index's construction fetches table slots.
constexpr size_t kAhead = 16;
// The most entries a listing makes room for at once.
constexpr size_t kMostReserved = 4'000'000;

}  // namespace

std::vector<DirectoryEntry> list_directory(const std::filesystem::path& dir) {
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) throw FileError("cannot list " + dir.string() + ": " + std::strerror(errno));
  const int fd = ::dirfd(d.get());
  std::vector<DirectoryEntry> entries;
  // Room for about as many names as the directory's size suggests (names
  // of a tile's length take some 20 bytes there), so that a listing of a
  // million is not copied over and over as it grows.
  struct stat directory;
  if (::fstat(fd, &directory) == 0 && directory.st_size > 0) {
    entries.reserve(std::min<size_t>(static_cast<size_t>(directory.st_size) / 20, kMostReserved));
  }
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d.get());
    if (e == nullptr) {
      if (errno != 0) throw FileError("cannot list " + dir.string() + ": " + std::strerror(errno));
      break;
    }
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    DirectoryEntry entry{e->d_name};
    if (e->d_type == DT_REG) {
      entry.regular = true;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat status;
      entry.regular = ::fstatat(fd, e->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool names_equal_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

const DirectoryEntry* find_entry(const std::vector<DirectoryEntry>& entries,
                                 const std::string& name) {
  const DirectoryEntry* first = nullptr;
  for (const DirectoryEntry& e : entries) {
    if (e.name == name) return &e;
    if (names_equal_ignoring_case(e.name, name) && (first == nullptr || e.name < first->name)) {
      first = &e;
    }
  }
  return first;
}

DirectoryIndex::DirectoryIndex(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {
  size_t slots = 8;
  while (slots < 2 * entries_.size()) slots *= 2;
  mask_ = slots - 1;
  exact_.assign(slots, 0);
  for (size_t k = 0; k < entries_.size(); ++k) {
    // The slots a little way ahead are fetched while this one is filled.
    if (k + kAhead < entries_.size()) {
      __builtin_prefetch(&exact_[name_hash(entries_[k + kAhead].name, false) & mask_]);
    }
    // The first of equal names stands for them.
    uint32_t& exact = exact_[exact_slot(entries_[k].name)];
    if (exact == 0) exact = static_cast<uint32_t>(k + 1);
  }
}

void DirectoryIndex::index_folded() const {
  folded_.assign(exact_.size(), 0);
  for (size_t k = 0; k < entries_.size(); ++k) {
    const std::string& name = entries_[k].name;
    uint32_t& folded = folded_[folded_slot(name)];
    if (folded == 0 || name < entries_[folded - 1].name) folded = static_cast<uint32_t>(k + 1);
  }
}

// Linear probing from the name's hash to its slot or the empty one where
// it would go; the tables are never more than half full.
size_t DirectoryIndex::exact_slot(const std::string& name) const {
  size_t slot = name_hash(name, false) & mask_;
  while (exact_[slot] != 0 && entries_[exact_[slot] - 1].name != name) slot = (slot + 1) & mask_;
  return slot;
}

size_t DirectoryIndex::folded_slot(const std::string& name) const {
  size_t slot = name_hash(name, true) & mask_;
  while (folded_[slot] != 0 && !names_equal_ignoring_case(entries_[folded_[slot] - 1].name, name)) {
    slot = (slot + 1) & mask_;
  }
  return slot;
}

std::vector<const DirectoryEntry*> DirectoryIndex::find_all(
    const std::vector<std::string>& names) const {
  constexpr size_t kBlock = 64;
  std::vector<const DirectoryEntry*> found(names.size());
  std::array<size_t, kBlock> home;
  for (size_t first = 0; first < names.size(); first += kBlock) {
    const size_t count = std::min(kBlock, names.size() - first);
    for (size_t k = 0; k < count; ++k) {
      home[k] = name_hash(names[first + k], false) & mask_;
      __builtin_prefetch(&exact_[home[k]]);
    }
    for (size_t k = 0; k < count; ++k) {
      if (const uint32_t at = exact_[home[k]]; at != 0) {
        // An entry may reach into the next cache line: both are fetched.
        const char* entry = reinterpret_cast<const char*>(&entries_[at - 1]);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + sizeof(DirectoryEntry) - 1);
      }
    }
    for (size_t k = 0; k < count; ++k) found[first + k] = find(names[first + k]);
  }
  return found;
}

const DirectoryEntry* DirectoryIndex::find(const std::string& name) const {
  if (const uint32_t at = exact_[exact_slot(name)]; at != 0) return &entries_[at - 1];
  if (folded_.empty()) index_folded();
  if (const uint32_t at = folded_[folded_slot(name)]; at != 0) return &entries_[at - 1];
  return nullptr;
}

}  // namespace mox
