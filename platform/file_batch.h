#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace mox {

class WorkPool;

// Many files written as one: each new file is made without a name, written
// whole, and all of them reach the disk with one sync of their file system
// before the first is renamed into place; then the directories are synced
// once. A stop at any moment leaves each file old or new, never torn, and
// at most the short-lived name of one new file (".NAME.XXXXXX", no longer
// locked), which the next batch in that directory clears. Where the file
// system cannot make unnamed files, each new file gets such a name at once
// and is held locked until it is renamed.
//
// A target that is a symbolic link is written where the link points; the
// link stays. Dropped without commit(), the batch leaves nothing behind.
class FileBatch {
 public:
  FileBatch() = default;
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Whether an existing target that the user may not write is replaced
  // (it keeps its permission bits) or refused.
  enum class ReadOnly { Refuse, Replace };
  // Whether a replaced file is kept as a version first (platform/versions.h):
  // the editors' own files are.
  enum class Old { Drop, KeepVersion };

  // A new file for `target`, to write into through the descriptor, which
  // the batch owns. Throws FileError naming the target: a directory or
  // another file that is not a regular one, a read-only file refused, a
  // directory where no file can be made.
  int add(const std::filesystem::path& target, ReadOnly read_only = ReadOnly::Refuse,
          Old old = Old::Drop);
  void add(const std::filesystem::path& target, std::span<const uint8_t> bytes,
           ReadOnly read_only = ReadOnly::Refuse, Old old = Old::Drop);
  // Many files at once: the targets looked at in order, then on the pool's
  // threads each file's bytes made (bytes_of(k) for targets[k]) and its new
  // file made and written, side by side: a file system makes many files
  // faster so than one after another, and the work that makes the bytes
  // runs beside it. Rethrows the first failure in the targets' order, a
  // FileError naming its target or what bytes_of threw.
  void add_many(WorkPool& pool, std::span<const std::filesystem::path> targets,
                const std::function<std::vector<uint8_t>(size_t)>& bytes_of,
                ReadOnly read_only = ReadOnly::Refuse, Old old = Old::Drop);

  // Syncs, renames every file into place and syncs the directories. Throws
  // FileError; a failure on the way takes back the files that the batch
  // had created.
  void commit();

  // After a commit: removes the files that the batch created where none
  // was before (when a later step of the command fails).
  void take_back_created();

  size_t size() const { return entries_.size(); }

 private:
  // The directories the files are in, each listed once: a batch of many
  // files is mostly of one.
  struct Directory {
    std::filesystem::path path;
    dev_t device = 0;
  };
  struct Entry {
    size_t dir = 0;
    std::string name;
    int fd = -1;
    std::string temp;  // the name in the directory while it has one
    bool existed = false;
    mode_t mode = 0;  // the replaced file's permission bits
    Old old = Old::Drop;
  };
  static size_t open_at_once();
  Entry prepare(const std::filesystem::path& target, ReadOnly read_only, Old old);
  int open_new(Entry& e) const;
  size_t directory(const std::filesystem::path& path, const std::filesystem::path& target);
  void sync_all();
  void link_new_files(std::vector<char>& linked);
  // The entry is in its place.
  void finish(Entry& e);
  void remove_created(const std::pair<size_t, std::string>& file) const;
  void discard();
  std::filesystem::path path_of(const Entry& e) const { return dirs_[e.dir].path / e.name; }

  std::vector<Directory> dirs_;
  std::vector<Entry> entries_;
  // The files made where none was: a directory and a name each.
  std::vector<std::pair<size_t, std::string>> created_;
};

}  // namespace mox
