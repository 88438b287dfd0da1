// -q for the commands that change the working directory: the line that
// tells what was done goes, the work itself is the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/recovery_file.h"
#include "tests/moxtool/tool_fixture.h"
#include "tests/seam_fixture.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

class Quiet : public ToolTest {
 protected:
  Quiet() {
    add_tile("GRASS", periodic_tile(11), 3);
    add_tile("STONE", periodic_tile(12), 3);
    write_bytes(at("LOOSE.mox"), tile_file_bytes(pattern_pixels()));  // not catalogued
    write_rgba_png(here("b.png"), 40, 40, [](int x, int y) {
      return Rgba8{static_cast<uint8_t>(6 * x), static_cast<uint8_t>(6 * y), 0, 255};
    });
    write_bytes(here("two.hex"),
                {'f', 'f', '0', '0', '0', '0', '\n', '0', '0', 'f', 'f', '0', '0', '\n'});
    // A version of GRASS kept, and an editor's unsaved work left.
    EXPECT_EQ(run({"import", "b.png", "GRASS", "--force"}).status, 0);
    Recovery r;
    r.program = "moxedit";
    r.written_at = 1'800'000'000;
    r.palette_number = 4;
    r.tiles = {{8, "", pattern_pixels(8)}};
    fs::create_directories(at(kRecoveryFolder));
    write_bytes(at(kRecoveryFolder) / "moxedit-x", encode_recovery(r));
  }

  // The command run in a copy of the working directory, so that each form
  // of the same command starts from the same files.
  Ran run_in_copy(const std::string& copy, std::vector<std::string> args) {
    const fs::path d = dir.parent_path() / copy;
    fs::remove_all(d);
    fs::copy(dir, d, fs::copy_options::recursive);
    args.insert(args.begin(), {"-C", d.string()});
    return run(args);
  }
  static std::string catalogue_in(const fs::path& d) {
    const Bytes b = read_bytes(d / "moxidx.dat");
    return std::string(b.begin(), b.end());
  }
};

TEST_F(Quiet, EveryCommandThatChangesTilesSaysNothingWithQ) {
  const std::vector<std::vector<std::string>> commands = {
      {"add", "LOOSE"},
      {"import", "b.png", "NEW"},
      {"unsheet", "b.png", "--names", "CUT"},
      {"palette", "import", "two.hex", "12", "--force"},
      {"terrain", "GRASS", "STONE", "-o", "GS"},
      {"versions", "GRASS", "--restore", "1"},
      {"recover", "8", "--as", "SAVED"},
      {"recover", "--palette"},
      {"recover", "--discard"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    const Ran said = run_in_copy("said", command);
    ASSERT_EQ(said.status, 0) << said.err;
    EXPECT_NE(said.out, "") << "a line without -q";
    std::vector<std::string> before = command, after = command;
    before.insert(before.begin(), "-q");
    after.push_back("-q");
    for (const auto& quiet : {before, after}) {
      const Ran r = run_in_copy("quiet", quiet);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "");
      const fs::path said_dir = dir.parent_path() / "said", quiet_dir = dir.parent_path() / "quiet";
      EXPECT_EQ(files_in(quiet_dir), files_in(said_dir)) << "the same work";
      EXPECT_EQ(catalogue_in(quiet_dir), catalogue_in(said_dir));
    }
  }
}

// What a command is asked to show, warnings and failures are said all the
// same.
TEST_F(Quiet, ListingsWarningsAndErrorsAreStillSaid) {
  Bytes cat = read_bytes(at("moxidx.dat"));
  cat.push_back('X');  // a piece of a record
  write_bytes(at("moxidx.dat"), cat);
  const Ran warned = run({"-q", "list"});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_NE(warned.out.find("GRASS"), std::string::npos) << warned.out;
  EXPECT_NE(warned.err.find("1 bytes at the end"), std::string::npos) << warned.err;
  const Ran failed = run({"import", "none.png", "X", "-q"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("none.png"), std::string::npos) << failed.err;
}

}  // namespace
}  // namespace mox::test
