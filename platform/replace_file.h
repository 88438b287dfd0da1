#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/directory.h"

namespace mox {

// Replaces the file `name` in `dir` by the bytes, or creates it: they go
// into a new file, flushed to the disk, which is then renamed over the old
// one, so the old file stays whole until the new one is complete. A file
// there that the user may not write is a failure and stays as it is; a
// replaced file's permission bits pass to the new one, and a created one
// gets what the process's mask allows. A file that is a symbolic link is
// written where the link points, and the link stays. Throws FileError.
//
// The new file is held under an exclusive lock (flock) for as long as it is
// written, and where the file system allows it has no name until it is
// complete (".NAME.XXXXXX" then, just before the rename). A program that
// is killed meanwhile leaves at most such a name, whose lock has gone.
void replace_file(const std::filesystem::path& dir, const std::string& name,
                  std::span<const uint8_t> bytes);

// A place for a file: its directory and its name there.
struct FilePlace {
  std::filesystem::path dir;
  std::string name;
};
// The bytes, by replace_file, into the first of the places that takes
// them (its directory made when missing), and the file removed from the
// places before it, so that one place holds it. Returns that place's
// index. Throws the first place's WriteError when none takes them.
size_t replace_file_at_first(std::span<const FilePlace> places, std::span<const uint8_t> bytes);
// Removes the file from every place, and each place's directory when it is
// left empty (a link to a directory stays). Errors are ignored.
void remove_file_everywhere(std::span<const FilePlace> places);

// Puts the complete file `from` of the directory in the place of `to`, by
// the rules of replace_file: `to`'s permission bits pass to it, a `to`
// that the user may not write is a failure and stays as it is, and when
// `to` is a symbolic link, the file it points to is replaced (through a
// copy of the bytes where the rename would cross file systems). Throws
// FileError; `from` is then still there.
void rename_into_place(const std::filesystem::path& dir, const std::string& from,
                       const std::string& to);

// Whether the name is one that replace_file gives its new files, for one
// of the programs' own files (tiles, the catalogue, the palette library,
// the clipboard).
bool is_replacement_in_progress_name(const std::string& name);

// The new file of a replacement beside `name` in `dir`, created exclusively
// so that nothing already there (a link, another program's file) is written
// through, and locked at once; its fresh name in `temp`. -1 on failure,
// errno set.
int named_new_file(const std::filesystem::path& dir, const std::string& name, std::string& temp);
// Gives a file made with O_TMPFILE a fresh name beside `name`, in `temp`.
// False where links to it cannot be made (no /proc), errno set otherwise.
bool name_unnamed_file(int fd, const std::filesystem::path& dir, const std::string& name,
                       std::string& temp);

// A fresh name for a new file that is to replace `name`: ".NAME." and six
// letters or digits.
std::string replacement_name(const std::string& name);
// The file that a replacement's new file under `entry` is for ("A.png" for
// ".A.png.x3Zq9T"), or an empty text when the entry is no such name.
std::string replaced_by(const std::string& entry);
// Removes the new file of a replacement at `path` when no program holds its
// lock any more; errors are ignored.
void remove_if_abandoned(const std::filesystem::path& path);

// Removes what replace_file left behind in a program that was killed: the
// names of its new files whose lock can be taken, so that none that a
// running program is writing at that moment goes. Errors are ignored: a
// name that cannot be removed is tried again at the next start.
void remove_abandoned_replacements(const std::filesystem::path& dir);
// The same among the names of a listing of `dir` made a moment ago.
void remove_abandoned_replacements(const std::filesystem::path& dir,
                                   const std::vector<DirectoryEntry>& listing);

}  // namespace mox
