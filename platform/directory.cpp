#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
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

std::string folded(const std::string& name) {
  std::string f = name;
  std::transform(f.begin(), f.end(), f.begin(), ascii_lower);
  return f;
}

}  // namespace

std::vector<DirectoryEntry> list_directory(const std::filesystem::path& dir) {
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) throw FileError("cannot list " + dir.string() + ": " + std::strerror(errno));
  const int fd = ::dirfd(d.get());
  std::vector<DirectoryEntry> entries;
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
  exact_.reserve(entries_.size());
  folded_.reserve(entries_.size());
  for (size_t k = 0; k < entries_.size(); ++k) {
    exact_.emplace(entries_[k].name, k);
    auto [at, fresh] = folded_.emplace(folded(entries_[k].name), k);
    if (!fresh && entries_[k].name < entries_[at->second].name) at->second = k;
  }
}

const DirectoryEntry* DirectoryIndex::find(const std::string& name) const {
  if (auto at = exact_.find(name); at != exact_.end()) return &entries_[at->second];
  if (auto at = folded_.find(folded(name)); at != folded_.end()) return &entries_[at->second];
  return nullptr;
}

}  // namespace mox
