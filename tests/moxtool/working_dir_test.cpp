// Where moxtool works without -C: the current directory when it holds
// tiles, else the user's tile directory as mox-launch finds it, said on the
// standard error; and the unsaved work kept in the user's state folder,
// listed with the directory's own.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/recovery_file.h"
#include "moxtool/tool.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// Changes environment variables for one scope. The tool runs inside the test process and sees them
// directly, so they must be put back before another test runs.
class Environment {
 public:
  void set(const char* name, const std::string& value) {
    const char* was = std::getenv(name);
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // unset variable is kept as nullopt, so that it is unset again later and not left empty.
    saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    // Newest first matters when a variable was set twice, as MOX_TILES is in a case below: the
    // value from before the test is restored last and stays.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first, it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first);
      }
    }
  }

 private:
  // The names are kept as bare pointers, so they must outlive this object; the tests pass string
  // literals.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class WorkingDirTest : public ToolTest {
 protected:
  // A folder without tiles to start the tool from. It may be called repeatedly, since
  // create_directories accepts a folder that exists.
  fs::path elsewhere() {
    const fs::path p = start / "elsewhere";
    fs::create_directories(p);
    return p;
  }
};

TEST_F(WorkingDirTest, WithoutATileDirectoryHereTheUsersTileDirectoryIsUsedAndNamed) {
  add_tile("GRASS", pattern_pixels(1), 3);
  struct Case {
    const char* what;
    const char* variable;
    std::string value;
    fs::path works_on;
  };
  const fs::path data = start / "data";
  fs::create_directories(data);
  // The tile directory is reached through a link here, and the message must name the link's path,
  // not the one it leads to.
  fs::create_symlink(dir, data / "mox-tiles");
  const Case cases[] = {
      {"MOX_TILES", "MOX_TILES", dir.string(), dir},
      {"XDG_DATA_HOME", "XDG_DATA_HOME", data.string(), data / "mox-tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Environment env;
    // MOX_TILES is cleared first so that a value from the user's own environment can't decide the
    // XDG_DATA_HOME case.
    env.set("MOX_TILES", "");
    env.set(c.variable, c.value);
    // run would add -C and so skip the search being tested.
    const Ran listed = run_in(elsewhere(), {"list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("GRASS"), std::string::npos) << listed.out;
    // The whole error text is compared, so nothing besides this one line may be said.
    EXPECT_EQ(listed.err, "moxtool: working on " + c.works_on.string() + "\n");
  }
}

TEST_F(WorkingDirTest, ATileDirectoryHereOrMinusCWinsAndNothingIsSaid) {
  add_tile("GRASS", pattern_pixels(1), 3);
  Environment env;
  // The variable points to a folder without tiles, so GRASS would be missing if it won over the
  // current directory or -C.
  env.set("MOX_TILES", elsewhere().string());
  const Ran here = run_in(dir, {"list"});
  EXPECT_NE(here.out.find("GRASS"), std::string::npos);
  EXPECT_EQ(here.err, "");
  const Ran given = run({"list"});
  EXPECT_NE(given.out.find("GRASS"), std::string::npos);
  EXPECT_EQ(given.err, "");
}

TEST_F(WorkingDirTest, RecoverListsTheWorkKeptInTheStateFolderToo) {
  Environment env;
  const fs::path state = start / "state";
  // This must come before recovery_state_folder is called, so that the folder lies in the test's
  // tree and not in the user's real state folder.
  env.set("XDG_STATE_HOME", state.string());
  Recovery r;
  r.program = "moxedit";
  r.written_at = 1'800'000'000;
  r.tiles = {{4, "", pattern_pixels(4)}};
  // The temporary directory may itself be reached through links, so the recorded path is resolved
  // first.
  r.working_dir = fs::weakly_canonical(dir).string();
  const fs::path folder = recovery_state_folder();
  fs::create_directories(folder);
  write_bytes(folder / state_file_name(full_directory_name(dir), "moxedit-20270101T000000Z-0"),
              encode_recovery(r));
  // Another directory's work is not this one's.
  Recovery other = r;
  other.working_dir = "/somewhere/else";
  // Both files are given the same last part of the name, so the directory passed to
  // state_file_name has to keep them apart.
  write_bytes(folder / state_file_name("/somewhere/else", "moxedit-20270101T000000Z-0"),
              encode_recovery(other));
  const Ran listed = run({"recover"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("1  moxedit"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("in " + folder.string()), std::string::npos) << listed.out;
  // A second numbered entry would mean that the other directory's work was listed too.
  EXPECT_EQ(listed.out.find("2  "), std::string::npos) << listed.out;
  // No --from is needed: the state folder's file counts as the newest one for this directory.
  ASSERT_EQ(run({"recover", "4", "--as", "BACK"}).status, 0);
  EXPECT_EQ(read_bytes(at("BACK.mox")), tile_file_bytes(pattern_pixels(4)));
}

}  // namespace
}  // namespace mox::test
