// Every output is whole, in its place, or not at all: streams are written
// into and never replaced, read-only files and links are respected, a
// failed command leaves nothing it made, and inputs with nothing in them
// are errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>

#include "formats/png_read.h"
#include "moxtool/tool.h"
#include "tests/moxtool/tool_fixture.h"
#include "tests/unprivileged.h"

namespace mox::test {
namespace {

class Outputs : public ToolTest {
 protected:
  Outputs() { add_tile("BRICK", pattern_pixels(), 3); }
  static bool is_png(const Bytes& b) { return read_png(b).ok; }
  // The tool run as a user runs it, its standard output the real one sent
  // to `target` (a file, or /dev/full), its error stream kept.
  Ran run_with_stdout(const std::filesystem::path& target, std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", dir.string()});
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
    std::ostringstream err;
    Ran r;
    r.status = tool::run_moxtool(args, start, std::cout, err);
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::cout.clear();
    std::clearerr(stdout);
    r.err = err.str();
    return r;
  }
  static mode_t kind(const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & S_IFMT;
  }
};

TEST_F(Outputs, StreamsAreWrittenIntoAndStay) {
  const std::filesystem::path fifo = here("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Bytes got;
  // Opening a pipe blocks until its other end is opened too, so the reader needs a thread of its
  // own. The bytes may be looked at only after the join.
  std::thread reader([&] { got = read_bytes(fifo); });
  const Ran r = run({"export", "BRICK", "-o", "pipe"});
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(is_png(got));
  // Had a finished file been renamed over the path, this would now be a regular file.
  EXPECT_EQ(kind(fifo), S_IFIFO);

  EXPECT_EQ(run({"export", "BRICK", "-o", "/dev/null"}).status, 0);
  EXPECT_EQ(kind("/dev/null"), S_IFCHR);
  // The device opens normally and fails at the write, so this reaches the error path of a stream
  // that is already open.
  const Ran full = run({"animate", "BRICK", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("/dev/full: cannot write"), std::string::npos) << full.err;
  EXPECT_EQ(kind("/dev/full"), S_IFCHR);
}

TEST_F(Outputs, DashAndDevStdoutAreTheStandardOutput) {
  for (const char* target : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(target);
    const std::filesystem::path captured = here("stdout.bin");
    // Text still buffered must leave before descriptor 1 is redirected, or it would land in the
    // captured picture and spoil it.
    std::fflush(stdout);
    // This duplicate is the only way back to the real standard output once dup2 has replaced
    // descriptor 1.
    const int saved = ::dup(1);
    const int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
    const Ran r = run({"export", "BRICK", "-o", target});
    // The flush must come before the descriptor is restored, or picture bytes left in the buffer
    // would go to the real output.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(is_png(read_bytes(captured)));
    EXPECT_EQ(r.out, "") << "the line about it goes to the error stream";
    EXPECT_NE(r.err.find("wrote"), std::string::npos);
  }
  // Two names for one stream give status 2, unlike the 1 of the failed writes above.
  EXPECT_EQ(run({"export", "BRICK", "BRICK", "-o", "-"}).status, 2);
}

// A script that reads what a command prints learns from the status when it
// could not be printed: one line says so, whatever the command.
TEST_F(Outputs, AStandardOutputThatCannotBeWrittenFailsTheCommand) {
  add_tile("FLAT", solid_pixels(5), 3);
  const std::vector<std::string> commands[] = {
      {"list"},
      {"list", "--tsv"},
      {"seams", "FLAT"},
      {"versions", "FLAT"},
      {"recover"},
      {"--help"},
      {"list", "--help"},
      {"--version"},
      {"palette", "export", "3", "-o", "-"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const Ran r = run_with_stdout("/dev/full", args);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("moxtool: ")) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A command whose status tells an outcome (1: the tiles differ) fails
  // with 2, as its other failures do.
  const Ran diff = run_with_stdout("/dev/full", {"diff", "FLAT", "BRICK"});
  EXPECT_EQ(diff.status, 2) << diff.err;
  EXPECT_NE(diff.err.find("No space left on device"), std::string::npos) << diff.err;
  EXPECT_EQ(run_with_stdout("/dev/null", {"list"}).status, 0);
}

// Text and picture never share the standard output: the score table goes
// to the error stream when the picture takes it.
TEST_F(Outputs, ASeamPictureOnTheStandardOutputSendsTheTableToTheErrorStream) {
  add_tile("FLAT", solid_pixels(5), 3);
  const std::filesystem::path captured = here("stdout.bin");
  for (const char* target : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(target);
    const Ran r = run_with_stdout(captured, {"seams", "FLAT", "--png", target});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(is_png(read_bytes(captured)));
    EXPECT_NE(r.err.find("first     second"), std::string::npos) << r.err;
  }
  const Ran file = run_with_stdout(captured, {"seams", "FLAT", "--png", "s.png"});
  EXPECT_EQ(file.status, 0) << file.err;
  const Bytes table = read_bytes(captured);
  EXPECT_TRUE(std::string(table.begin(), table.end()).starts_with("first     second"));
}

// A tileset on the standard output gets no line after it; a picture and a
// tileset cannot both go there.
TEST_F(Outputs, ASheetAndItsTilesetNeverShareTheStandardOutput) {
  const std::filesystem::path captured = here("stdout.bin");
  const Ran tsx = run_with_stdout(captured, {"sheet", "-o", "s.png", "--tsx", "-"});
  EXPECT_EQ(tsx.status, 0) << tsx.err;
  const Bytes text = read_bytes(captured);
  EXPECT_TRUE(std::string(text.begin(), text.end()).ends_with("</tileset>\n"));
  EXPECT_NE(tsx.err.find("wrote"), std::string::npos) << tsx.err;
  const Ran both = run({"sheet", "-o", "-", "--tsx", "/dev/stdout"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("cannot both be the standard output"), std::string::npos) << both.err;
}

// -q is taken before or after any command, whether it writes files or not.
TEST_F(Outputs, QuietIsTakenBeforeOrAfterAnyCommand) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"export", "BRICK", "-q"},
           {"-q", "export", "BRICK"},
           {"palette", "export", "3", "-o", "p.hex", "-q"},
           {"list", "-q"},
           {"versions", "BRICK", "-q"},
           {"sheet", "-o", "s.png", "-q"},
           {"unsheet", "s.png", "--names", "BRICK", "--force", "-q"}}) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_NE(run({"export", "BRICK", "-o", "b2.png"}).out.find("wrote"), std::string::npos);
}

// A small file system of its own, filled up, while the test runs: only
// root may mount one; otherwise the test is skipped.
class FullFileSystem {
 public:
  explicit FullFileSystem(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at_);
    if (::geteuid() != 0) {
      why_not_ = "not root: no file system of its own";
      return;
    }
    if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      why_not_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  ~FullFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  const std::string& why_not() const { return why_not_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_not_;
};

// PNG and GIF writes name the cause as tile writes do, into a stream and
// into a file alike.
TEST_F(Outputs, AFullDiskIsNamedAsTheCause) {
  const FullFileSystem small(here("small"));
  std::vector<std::string> targets = {"/dev/full"};
  if (small.why_not().empty()) {
    targets.push_back("small/out");
  } else {
    std::cerr << "only /dev/full: " << small.why_not() << "\n";
  }
  for (const std::string& target : targets) {
    const std::vector<std::string> commands[] = {
        {"export", "BRICK", "-o", target + ".png", "--scale", "16"},
        {"animate", "BRICK", "-o", target + ".gif", "--scale", "16"},
        {"sheet", "-o", target + ".png"},
        {"seams", "BRICK", "--png", target + ".png", "--max", "1000"},
        {"palette", "export", "3", "-o", target + ".png"},
        {"palette", "export", "3", "-o", target + ".gpl"},
    };
    for (std::vector<std::string> args : commands) {
      // /dev/full is no file of one kind or another: its name stays bare.
      if (target == "/dev/full") {
        for (std::string& a : args) {
          if (a.starts_with("/dev/full")) a = "/dev/full";
        }
        if (args[0] == "palette") continue;  // its format comes from the extension
      }
      SCOPED_TRACE(args[0] + " to " + target);
      const Ran r = run(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(": No space left on device\n"), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  if (small.why_not().empty()) {
    EXPECT_EQ(files_in(here("small")), (std::vector<std::string>{"filler"}));
  }
}

// As an ordinary user in a directory the user may not write: each command
// fails, and no line tells of a tile it did not write.
TEST_F(Outputs, AReportLineOnlyForAFileTheCommandWrote) {
  add_tile("SAND", pattern_pixels(2), 3);
  ASSERT_EQ(run({"sheet", "BRICK", "SAND", "-o", "s.png", "--tsx", "s.tsx"}).status, 0);
  write_bytes(at("BRICK.mox"), tile_file_bytes(pattern_pixels(5)));
  write_bytes(at("SAND.mox"), tile_file_bytes(pattern_pixels(6)));
  write_rgba_png(here("t.png"), 40, 40, [](int, int) { return Rgba8{0, 0, 0, 255}; });
  // Readable to all, writable by root alone.
  std::filesystem::permissions(dir.parent_path(), std::filesystem::perms(0755));
  for (const auto& d : {dir, start}) {
    std::filesystem::permissions(d, std::filesystem::perms(0755));
    for (const auto& f : std::filesystem::directory_iterator(d)) {
      std::filesystem::permissions(f.path(), std::filesystem::perms(0644));
    }
  }
  const std::vector<std::string> commands[] = {
      {"unsheet", "s.png", "--tsx", "s.tsx", "--force"},
      {"import", "t.png", "SAND", "--force"},
      {"terrain", "BRICK", "SAND", "-o", "T"},
  };
  const std::string outcome = run_unprivileged([&]() -> std::string {
    std::string wrong;
    for (const auto& args : commands) {
      const Ran r = run(args);
      if (r.status != 1 || !r.out.empty() || std::count(r.err.begin(), r.err.end(), '\n') != 1) {
        wrong += args[0] + ": status " + std::to_string(r.status) + ", out '" + r.out + "', err '" +
                 r.err + "'\n";
      }
    }
    return wrong;
  });
  if (outcome.starts_with("skip:")) GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(read_bytes(at("SAND.mox")), tile_file_bytes(pattern_pixels(6)));
}

TEST_F(Outputs, ReadOnlyPicturesNeedForceAndLinksStay) {
  write_bytes(here("old.png"), Bytes{'o', 'l', 'd'});
  std::filesystem::permissions(here("old.png"), std::filesystem::perms::owner_read);
  const Ran refused = run({"export", "BRICK", "-o", "old.png"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("read-only; --force replaces it"), std::string::npos) << refused.err;
  EXPECT_EQ(read_bytes(here("old.png")), (Bytes{'o', 'l', 'd'}));
  // Force replaces the contents, yet the file must still be read-only afterwards.
  ASSERT_EQ(run({"export", "BRICK", "-o", "old.png", "--force"}).status, 0);
  EXPECT_TRUE(is_png(read_bytes(here("old.png"))));
  EXPECT_EQ(std::filesystem::status(here("old.png")).permissions(),
            std::filesystem::perms::owner_read);

  std::filesystem::create_directory(here("real"));
  // The target starts empty, so a valid PNG in it later shows that the write went through the
  // link.
  write_bytes(here("real/pic.png"), Bytes{});
  std::filesystem::create_symlink("real/pic.png", here("link.png"));
  ASSERT_EQ(run({"sheet", "BRICK", "-o", "link.png", "--tsx", "link.tsx"}).status, 0);
  EXPECT_EQ(kind(here("link.png")), S_IFLNK);
  EXPECT_TRUE(is_png(read_bytes(here("real/pic.png"))));
}

TEST_F(Outputs, AFailedCommandLeavesNothingItMade) {
  write_rgba_png(here("t.png"), 40, 40, [](int, int) { return Rgba8{9, 9, 9, 255}; });
  std::filesystem::remove(at("moxidx.dat"));
  // A directory under the index's name cannot be written as a file, which makes both commands
  // fail. The listing is taken after this swap, so any difference comes from the commands alone.
  std::filesystem::create_directory(at("moxidx.dat"));
  const auto before = files_in(dir);
  EXPECT_EQ(run({"import", "t.png", "NEW"}).status, 1);
  EXPECT_EQ(run({"unsheet", "t.png", "--names", "NEW2"}).status, 1);
  EXPECT_EQ(files_in(dir), before);
  std::filesystem::remove(at("moxidx.dat"));
  catalogue({{"BRICK", 3}});

  // A new file abandoned by a killed run is cleared by the next one.
  std::filesystem::create_directory(here("pics"));
  // The leftover is named with a dot, the final name and six more characters. The export has to
  // clear it as well as write BRICK.png.
  write_bytes(here("pics/.BRICK.png.Ab3dE9"), Bytes{1, 2});
  ASSERT_EQ(run({"export", "BRICK", "BRICK", "-o", "pics"}).status, 0);
  EXPECT_EQ(files_in(here("pics")), (std::vector<std::string>{"BRICK.png"}));
}

TEST_F(Outputs, InputsWithNothingInThemAreErrors) {
  // A proper header, a name and a comment, but not one colour line.
  write_bytes(here("empty.gpl"), Bytes{'G',  'I', 'M', 'P', ' ', 'P', 'a', 'l', 'e',  't', 't', 'e',
                                       '\n', 'N', 'a', 'm', 'e', ':', ' ', 'x', '\n', '#', '\n'});
  const Ran gpl = run({"palette", "import", "empty.gpl", "50", "--force"});
  EXPECT_EQ(gpl.status, 1);
  EXPECT_NE(gpl.err.find("no colours"), std::string::npos) << gpl.err;

  ASSERT_EQ(run({"sheet", "BRICK", "-o", "s.png", "--tsx", "s.tsx"}).status, 0);
  const Bytes tsx = read_bytes(here("s.tsx"));
  const std::string text(tsx.begin(), tsx.end());
  // One number below the accepted range of 1 to 100 and one above it.
  for (const char* palette : {"0", "9999"}) {
    std::string bad = text;
    const size_t at = bad.find("type=\"int\" value=\"3\"");
    ASSERT_NE(at, std::string::npos) << text;
    // The text searched for is exactly 20 characters long, so the replacement swaps the whole
    // attribute pair, whatever the length of the new number.
    bad.replace(at, 20, std::string("type=\"int\" value=\"") + palette + "\"");
    write_bytes(here("bad.tsx"), Bytes(bad.begin(), bad.end()));
    const Ran r = run({"unsheet", "s.png", "--tsx", "bad.tsx", "--force"});
    EXPECT_EQ(r.status, 1) << palette;
    EXPECT_NE(r.err.find("not one from 1 to 100"), std::string::npos) << r.err;
  }

  // With zero bytes the palette file cannot supply palette 3, and the export must fail instead of
  // inventing colours.
  write_bytes(at("palettes.dat"), Bytes{});
  const Ran lib = run({"export", "BRICK", "-o", "b.png"});
  EXPECT_EQ(lib.status, 1);
  EXPECT_NE(lib.err.find("holds no whole palette"), std::string::npos) << lib.err;
}

}  // namespace
}  // namespace mox::test
