// Links to what is not a regular file: every way the programs write a whole
// file or a record refuses them, says what is there, and leaves it be.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/versions.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// What the link points at, made in the test's folder where it may be: a
// device node of its own as root (the system's own is never risked), the
// system's /dev/null otherwise, which no user may replace anyway.
struct Target {
  const char* what;
  fs::path (*make)(const fs::path& dir);
  const char* reason;
};

fs::path make_fifo(const fs::path& dir) {
  const fs::path p = dir / "fifo";
  return ::mkfifo(p.c_str(), 0666) == 0 ? p : fs::path{};
}

fs::path make_device(const fs::path& dir) {
  const fs::path p = dir / "null";
  if (::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return p;
  return "/dev/null";
}

fs::path make_directory(const fs::path& dir) {
  const fs::path p = dir / "folder";
  fs::create_directory(p);
  return p;
}

const Target kTargets[] = {
    {"a FIFO", make_fifo, "a FIFO"},
    {"a device", make_device, "a character device"},
    {"a directory", make_directory, "a directory"},
};

struct Write {
  const char* how;
  void (*write)(const Files& files, const std::string& name);
};

const std::vector<uint8_t> kBytes(1611, 7);

const Write kWrites[] = {
    {"replaced whole", [](const Files& f, const std::string& n) { f.write_whole(n, kBytes); }},
    {"kept as a version first",
     [](const Files& f, const std::string& n) { f.write_whole_keeping_version(n, kBytes); }},
    {"written by records",
     [](const Files& f, const std::string& n) {
       RecordFile records(f, n, 10);
       records.write(1, std::vector<uint8_t>(10, 1));
     }},
    {"renamed into place",
     [](const Files& f, const std::string& n) {
       write_file(f.path("new"), kBytes);
       f.rename("new", n);
     }},
};

bool same_kind(const fs::path& p, const fs::file_status& was) {
  return fs::status(p).type() == was.type();
}

TEST(LinksToOtherThanFiles, NoWriteGoesThroughALinkToWhatIsNotARegularFile) {
  for (const Target& t : kTargets) {
    for (const Write& w : kWrites) {
      SCOPED_TRACE(std::string(t.what) + ", " + w.how);
      TempDir dir;
      const fs::path target = t.make(dir.path());
      ASSERT_FALSE(target.empty());
      const fs::file_status was = fs::status(target);
      fs::create_symlink(target, dir.path() / "STONE.mox");
      Files files(dir.path());
      try {
        w.write(files, "STONE.mox");
        ADD_FAILURE() << "written";
      } catch (const WriteError& e) {
        EXPECT_EQ(e.file(), "STONE.mox");
        EXPECT_EQ(e.reason(), t.reason);
      }
      EXPECT_TRUE(fs::is_symlink(dir.path() / "STONE.mox"));
      EXPECT_TRUE(same_kind(target, was));
    }
  }
}

TEST(LinksToOtherThanFiles, AFifoUnderTheNameItselfIsNotWrittenNorWaitedOn) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "newidx.dat").c_str(), 0666), 0);
  Files files(dir.path());
  EXPECT_THROW(files.write_fresh("newidx.dat", kBytes), WriteError);
  EXPECT_THROW(files.write_whole("newidx.dat", kBytes), WriteError);
  EXPECT_TRUE(fs::is_fifo(dir.path() / "newidx.dat"));
}

}  // namespace
}  // namespace mox::test
