#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "platform/files.h"

namespace mox::tool {

// What every command works with: the working directory of the editors'
// files, and the directory the tool was started in, against which the
// paths of pictures and palette files are taken.
struct Tool {
  Files files;
  std::filesystem::path start_dir;
  std::ostream& out;
  std::ostream& err;
  bool quiet = false;  // -q: no line about what was written
  // The exit status of a command that ran to its end: 0 unless it tells
  // an outcome (diff: 1 when the files differ).
  int status = 0;
  // The status of a failure found after the command's end (its standard
  // output could not be written): 2 for those whose status tells an outcome.
  int failure_status = 1;

  // "-" stays the standard output.
  std::filesystem::path user_path(const std::string& p) const;
  // A path as the user sees it: from the start directory when it lies below.
  std::string shown(const std::filesystem::path& p) const;
  // The one line that tells what a command wrote: on the error stream when
  // the output itself went to the standard output, and none with -q.
  void wrote(const std::string& what, bool to_standard_output = false) const;
  // Where a line goes that tells what a command did (tiles taken in, a
  // version back, a setting made): `out`, or nowhere with -q. Warnings,
  // conflicts and errors are said all the same.
  std::ostream& report() const;
  // A warning: the work goes on.
  void warn(const std::string& message) const;
  // Where a command's text goes when its picture goes to `picture_target`:
  // the error stream when the picture takes the standard output, so that
  // the two never mix.
  std::ostream& text_out(const std::optional<std::string>& picture_target) const;
};

// The whole program: returns the exit status (0 done, 1 the work failed,
// 2 a usage error), with messages on `err`.
int run_moxtool(std::span<const std::string> args, const std::filesystem::path& start_dir,
                std::ostream& out, std::ostream& err);

}  // namespace mox::tool
